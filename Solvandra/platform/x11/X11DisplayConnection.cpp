#include "platform/x11/X11DisplayConnection.h"

#include "platform/x11/X11QtConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>
#include <utility>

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

namespace {

std::function<void()>& lostHandler()
{
    static auto* handler = new std::function<void()>(); // used up to the very end: never freed
    return *handler;
}

QtMessageHandler previousMessageHandler = nullptr;

bool displayIsLost()
{
    xcb_connection_t* c = x11::qtConnection();
    return c && xcb_connection_has_error(c);
}

// The X11 platform ends the process with exit() as soon as it finds its connection broken, after
// one warning, on whichever path found it. That warning is the last moment at which the
// application is still whole, so the saving runs there.
void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (lostHandler() && displayIsLost()) {
        const auto save = std::exchange(lostHandler(), nullptr);
        std::cerr << "The connection to the X server was lost: saving this session's state." << std::endl;
        save();
    }
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    else
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << std::endl;
}

} // namespace

void onDisplayLost(std::function<void()> saveState)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !app->nativeInterface<QNativeInterface::QX11Application>())
        return;
    const bool installed = static_cast<bool>(lostHandler());
    lostHandler() = std::move(saveState);
    if (!installed)
        previousMessageHandler = qInstallMessageHandler(watchMessages);
}

} // namespace solvandra
