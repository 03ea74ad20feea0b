/*
 * Opens its own xcb connection to the display the environment names and wraps it, with the screen
 * xcb_connect chose, in a shared owner that disconnects on destruction. The query methods read the
 * server's setup, its extension data or the connection's socket.
 */
#include "platform/x11/X11Connection.h"

#include <sys/socket.h>

namespace solvandra::x11 {

std::shared_ptr<X11Connection> X11Connection::open()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection)
        return nullptr;
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks the setup's screen list to the index xcb_connect reported; asking for screen 2 on a
    // one-screen server runs out with rem at 0 and is refused below.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::shared_ptr<X11Connection>(new X11Connection(connection, it.data, screenNumber));
}

X11Connection::~X11Connection() { xcb_disconnect(connection_); }

bool X11Connection::hasExtension(xcb_extension_t* extension) const
{
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection_, extension);
    return data && data->present;
}

bool X11Connection::hasFourBytePixels(int depth) const
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool fourBytes = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        // A later format of the same depth overrides an earlier one; a depth with no listed format
        // stays false.
        if (f.data->depth == depth)
            fourBytes = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    return fourBytes;
}

bool X11Connection::isLocal() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // Only a Unix domain socket counts; TCP or a failing getsockname gives false.
    return getsockname(xcb_get_file_descriptor(connection_), reinterpret_cast<sockaddr*>(&address), &length) == 0
        && address.ss_family == AF_UNIX;
}

} // namespace solvandra::x11
