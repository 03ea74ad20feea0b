#pragma once

// Drives the pointer the way a user would, from an X client of its own (XTEST).
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace solvandra::test {

class XTestPointer {
public:
    XTestPointer() : connection_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~XTestPointer() { xcb_disconnect(connection_); }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    // Each returns once the server has handled the input.
    void moveTo(int x, int y) { send(XCB_MOTION_NOTIFY, 0, x, y); }
    void press(int button) { send(XCB_BUTTON_PRESS, button, 0, 0); }
    void release(int button) { send(XCB_BUTTON_RELEASE, button, 0, 0); }

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

private:
    void send(uint8_t type, int detail, int x, int y)
    {
        xcb_test_fake_input(connection_, type, static_cast<uint8_t>(detail), XCB_CURRENT_TIME, root_,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        sync();
    }
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

} // namespace solvandra::test
