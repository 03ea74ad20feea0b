#pragma once

// The application's own connection to the X server, the one Qt's X11 platform opened: for
// requests about our own windows, which that connection created.
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace solvandra::x11 {

// Null without a QGuiApplication on the X11 platform.
inline xcb_connection_t* qtConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* native = app->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

} // namespace solvandra::x11
