#pragma once

// A connection of our own to the X server, closed when the last owner lets go.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace solvandra::x11 {

// Owns one reply or event from xcb (freed with free()).
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

class X11Connection {
public:
    // A new connection to DISPLAY, or nothing when the server cannot be reached.
    static std::shared_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    const xcb_screen_t& screen() const { return *screen_; }
    xcb_window_t root() const { return screen_->root; }
    // The number of that screen on the display (the n of WM_Sn).
    int screenNumber() const { return screenNumber_; }

    // Whether the server offers the extension (its data must be linked in).
    bool hasExtension(xcb_extension_t* extension) const;

    // Owns a reply that was waited for: every call is one round trip to the server, counted.
    template <class T> Reply<T> reply(T* reply)
    {
        ++roundTrips_;
        return Reply<T>(reply);
    }
    // Waits for the server to handle a checked request: its error, or nothing. One round trip.
    Reply<xcb_generic_error_t> check(xcb_void_cookie_t cookie) { return reply(xcb_request_check(connection_, cookie)); }
    std::uint64_t roundTrips() const { return roundTrips_; }
    // For a batch of replies waited for together.
    void countRoundTrip() { ++roundTrips_; }

    // Whether the server hands out images of the depth as 32-bit pixels, least significant byte
    // first: the only form the captures read.
    bool hasFourBytePixels(int depth) const;

    // Whether the connection runs over a local socket, which can pass file descriptors.
    bool isLocal() const;

private:
    X11Connection(xcb_connection_t* connection, const xcb_screen_t* screen, int screenNumber)
        : connection_(connection), screen_(screen), screenNumber_(screenNumber)
    {
    }
    xcb_connection_t* connection_;
    const xcb_screen_t* screen_;
    int screenNumber_;
    std::uint64_t roundTrips_ = 0;
};

} // namespace solvandra::x11
