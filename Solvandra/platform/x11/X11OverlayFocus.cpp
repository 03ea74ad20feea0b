#include "platform/x11/X11OverlayFocus.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11QtConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace solvandra::x11 {

namespace {

// Hears the activation requests the application sends (the root's structure events reach Qt).
class ActiveWindowFilter final : public QAbstractNativeEventFilter {
public:
    xcb_connection_t* connection = nullptr;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (request->type != activeWindow)
            return false;
        const QWindow* focus = QGuiApplication::focusWindow();
        if (!focus || !focus->isVisible() || !focus->flags().testFlag(Qt::BypassWindowManagerHint))
            return false;
        Reply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return reply && reply->focus == xcb_window_t(focus->winId());
    }
};

} // namespace

void keepFocusInOverridingWindows()
{
    static bool installed = false;
    xcb_connection_t* c = qtConnection();
    if (installed || !c)
        return;
    installed = true;
    auto* filter = new ActiveWindowFilter;
    filter->connection = c;
    const char name[] = "_NET_ACTIVE_WINDOW";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr));
    filter->activeWindow = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace solvandra::x11
