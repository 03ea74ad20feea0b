/*
 * Reads the ICC colour profile that colour managers publish on the X root window, over a
 * short-lived xcb connection of its own. The call opens the display named by DISPLAY and walks to
 * the root window of the screen that connection names. It interns the property name without
 * creating it, then fetches the property's bytes in one request. Every failure along the way, from
 * a missing display to a property with the wrong format, answers an empty QByteArray.
 */
#include "platform/x11/X11IccProfile.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace solvandra::x11 {

namespace {

// Lets a unique_ptr close the connection on every return path, the failed ones included.
struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct ReplyDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
// xcb replies are malloc'ed by the library, so they are released with free.
template <class T> using Reply = std::unique_ptr<T, ReplyDeleter>;

// Profiles are a few kilobytes; a vcgt-laden one stays well under this many 32-bit units.
constexpr uint32_t maximumLength = 16 * 1024 * 1024 / 4;

} // namespace

QByteArray readRootIccProfile() { return readRootIccProfile(0); }

QByteArray readRootIccProfile(int monitor)
{
    // Negative monitors have no property name, so they are answered empty before any connection is
    // made.
    if (monitor < 0)
        return {};
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return {};
    int screenNumber = 0;
    // xcb_connect writes the screen part of the display name, for example 1 for ":0.1", into
    // screenNumber.
    std::unique_ptr<xcb_connection_t, ConnectionDeleter> connection(xcb_connect(display, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get()))
        return {};

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // Stops early if the setup lists fewer screens than the display names; rem is then 0 and the
    // call answers empty.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return {};
    const xcb_window_t root = screens.data->root;

    // Monitor 0 reads "_ICC_PROFILE"; monitor 2 reads "_ICC_PROFILE_2".
    const std::string name = monitor == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(monitor);
    // only_if_exists is 1, so an absent name comes back as XCB_ATOM_NONE instead of being created
    // on the server.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 1, uint16_t(name.size()), name.data()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};

    // The length is in 32-bit units, so maximumLength of 4194304 allows up to 16 MiB; delete is 0,
    // which leaves the property in place.
    Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection.get(),
        xcb_get_property(connection.get(), 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, maximumLength), nullptr));
    // An ICC profile is a byte string, so any other element format is taken as no profile.
    if (!property || property->format != 8)
        return {};
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())), length);
}

} // namespace solvandra::x11
