/*
 * Checks whether an X11 display is usable. DISPLAY must be non-empty, and a trial xcb connection
 * to it must open without error; that connection is then closed again. A non-empty WAYLAND_DISPLAY
 * selects the wording of the unset-DISPLAY message, and on success marks the run as going through
 * XWayland.
 */
#include "platform/DisplayConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace solvandra {

DisplayCheck checkX11Display()
{
    DisplayCheck result;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) {
        result.message = wayland && *wayland
            ? "Solvandra needs an X11 display: this Wayland session has no XWayland (DISPLAY is not set)."
            : "Solvandra needs an X11 display: DISPLAY is not set. Start it inside an X11 desktop session.";
        return result;
    }
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    // Disconnected whether or not it reported an error, so the trial leaves no connection open.
    if (connection)
        xcb_disconnect(connection);
    if (!ok) {
        result.message = std::string("Solvandra needs an X11 display: cannot connect to \"") + display + "\".";
        return result;
    }
    result.usable = true;
    if (wayland && *wayland) {
        result.viaXWayland = true;
        result.message = "Solvandra: running on Wayland through XWayland; only X11 windows can be captured.";
    }
    return result;
}

} // namespace solvandra
