#include "platform/x11/X11OverlayFocus.h"

#include "platform/x11/X11Focus.h"
#include "platform/x11/X11QtConnection.h"

#include <QGuiApplication>

namespace solvandra::x11 {

bool focusOverridingWindow(QWindow* window)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !window)
        return false;
    const bool held = hasFocus(window->winId());
    if (!focusDirectly(window->winId()))
        return false;
    if (!held || QGuiApplication::focusWindow() == window)
        return true;
    // The focus-in the server would have sent, sent to ourselves alone (an empty mask reaches the
    // window's creator only).
    xcb_focus_in_event_t focusIn{};
    focusIn.response_type = XCB_FOCUS_IN;
    focusIn.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focusIn.event = xcb_window_t(window->winId());
    focusIn.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(c, 0, focusIn.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&focusIn));
    xcb_flush(c);
    return true;
}

} // namespace solvandra::x11
