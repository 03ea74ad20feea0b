#pragma once

// Window-manager hints of our top-level windows on X11 (EWMH): kept above ordinary windows, on
// every desktop, out of the taskbar and the pager. The header is free of xcb types so that the
// window classes can use it; only the implementation talks to the X server.
#include "platform/WindowSystem.h"

#include <QWindow>

#include <cstdint>
#include <optional>
#include <vector>

namespace solvandra::x11 {

// The hints as EWMH spells them: above, sticky, skip taskbar and skip pager are _NET_WM_STATE
// atoms, the desktop _NET_WM_DESKTOP, utility _NET_WM_WINDOW_TYPE_UTILITY (else _NORMAL).
using windowsystem::allDesktops;
using windowsystem::WindowHints;

// Sets the hints on a native window of the application's own X connection. A window that is not
// mapped gets the properties written (the states merged with those others set, as the window
// manager reads them when it maps the window); a mapped one has them requested from the window
// manager through the root window. Hints that are false are not removed. The window type is
// written only to a window that is not mapped, as window managers read it when they map one. Answers false when
// there is no X11 connection (another platform plugin) or no window.
bool applyWindowHints(WId window, const WindowHints& hints);

// The hints as the window's properties hold them now; none without an X11 connection.
std::optional<WindowHints> readWindowHints(WId window);

// The window that has the keyboard focus on the server now; 0 when none (or no X11 connection).
WId inputFocusWindow();

// The given top-level windows of the application's own X connection, bottom to top as the server
// stacks them (a window inside a window manager's frame counts where its frame is); windows the
// server does not know are left out. None without an X11 connection.
std::optional<std::vector<WId>> stackingOrder(const std::vector<WId>& windows);

// Writes WM_TRANSIENT_FOR (0: removes it), as window managers read it on a mapped window too.
void setTransientFor(WId window, WId owner);

// From now on maps again each override-redirect window of ours that is unmapped while Qt still
// shows it: a window manager that lets go of a window late (KWin, after it was shown once as a
// managed window and hidden) unmaps it, though it has been shown anew as an overlay since. Once;
// false without an X11 connection.
bool keepOverridingWindowsMapped();

// Whether the window holds the WM_HINTS input flag that lets the window manager give it the focus.
std::optional<bool> acceptsInputFocus(WId window);

} // namespace solvandra::x11
