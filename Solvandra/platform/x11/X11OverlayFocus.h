#pragma once

// Keeps Qt's focus window in step with the server's while an override-redirect window of ours
// holds the keys.
namespace solvandra::x11 {

// Qt takes a window it asks the window manager to activate (_NET_ACTIVE_WINDOW, as it does when one
// of its windows is clicked) for the focus window as soon as it hears its own request, before the
// manager acts. A manager never follows the focus into an override-redirect window, and i3, asked
// for the client it still takes for the focused one, leaves the keys where they are: in our
// overlay. Qt would then send them to the clicked window while the server sends them to the
// overlay, which never sees another key. While the server gives the keys to the override-redirect
// window Qt has as its focus window, such a request does not move Qt's focus: the focus events
// that follow when the manager does move the keys still do. Once; without an X11 connection,
// nothing.
void keepFocusInOverridingWindows();

} // namespace solvandra::x11
