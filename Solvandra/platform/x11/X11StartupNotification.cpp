#include "platform/x11/X11StartupNotification.h"

#include "platform/x11/X11Connection.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace solvandra::x11 {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A value with a space, a quote or a backslash goes in double quotes, with the last two escaped.
std::string quoted(const QByteArray& value)
{
    if (!value.contains(' ') && !value.contains('"') && !value.contains('\\'))
        return value.toStdString();
    std::string text = "\"";
    for (char ch : value) {
        if (ch == '"' || ch == '\\')
            text += '\\';
        text += ch;
    }
    return text + "\"";
}

} // namespace

bool sendStartupRemove(const QByteArray& startupId)
{
    const auto connection = X11Connection::open();
    if (!connection)
        return false;
    xcb_connection_t* c = connection->get();
    const xcb_atom_t begin = internAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(c, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return false;

    // The message travels in 20-byte pieces, its closing NUL included; every piece names the
    // same window of the sender's, which is how the desktop puts them back together.
    std::string text = "remove: ID=" + quoted(startupId);
    text.push_back('\0');
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, connection->root(), -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    for (std::size_t offset = 0; offset < text.size(); offset += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = offset == 0 ? begin : more;
        std::memcpy(event.data.data8, text.data() + offset, std::min<std::size_t>(20, text.size() - offset));
        xcb_send_event(c, 0, connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(c, window);
    // A round trip: everything has reached the server before the connection closes.
    Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}

} // namespace solvandra::x11
