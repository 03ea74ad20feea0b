#pragma once

// Keeps Qt's focus window in step with the server's for the override-redirect windows of ours.
#include <QWindow>

namespace solvandra::x11 {

// Gives an override-redirect window of ours the keys directly (see focusDirectly), and makes sure
// Qt takes it for its focus window. Qt takes a window it asks the window manager to activate (as
// it does for a clicked window) for the focus window as soon as it hears its own request, before
// the manager acts; a manager that leaves the keys where they are (i3 does, asked for the client
// it takes for the focused one still, which no manager follows into an override-redirect window)
// leaves Qt sending them to that window while the server sends them to ours. Giving ours the keys
// again then changes nothing on the server, and no focus event would tell Qt: Qt is told directly.
// False when the window is not on screen, or without an X11 connection.
bool focusOverridingWindow(QWindow* window);

} // namespace solvandra::x11
