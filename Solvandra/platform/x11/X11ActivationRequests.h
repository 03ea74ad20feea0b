#pragma once

// Requests from a task bar or pager to activate another application's window, heard while the keys
// are in an override-redirect window of ours. The header is free of xcb types.

namespace solvandra::x11 {

// From now on, a request of a task bar or pager (as the user's choice) to activate the window the
// window manager takes for the active one gives that window the keys while an override-redirect
// window of ours has them: no manager follows the focus into such a window, so some (i3; xfwm4 when
// it parked the focus in a window of its own before) still take the other for the active one and
// do nothing, and the keys would stay with us. Once; false without an X11 connection.
bool watchActivationRequests();

} // namespace solvandra::x11
