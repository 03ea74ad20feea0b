#pragma once

#include <QByteArray>

namespace solvandra {

// Launch feedback: a launcher that starts the application with startup notification (a busy
// pointer, a "starting" entry in the taskbar) passes an id in DESKTOP_STARTUP_ID and keeps the
// feedback up until the application says it has started. Qt says so when the first window
// appears; an application that starts without a window (palette hidden, no tool open) says it
// here, or the feedback lingers until the desktop gives up on it.
//
// Tells the desktop that the launch with this id is complete. Nothing happens without an id or
// off X11; an id that has already ended is ignored by the desktop.
void completeStartupNotification(const QByteArray& startupId);

} // namespace solvandra
