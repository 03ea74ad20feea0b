#pragma once

// Keyboard focus and stacking between our top-level windows and other applications' on a desktop
// with or without a window manager. Windows that pass clicks through stay out of the window
// manager's hands (override-redirect), so the application stacks them itself. The header is free
// of xcb types so that the window classes can use it.
#include "platform/ForeignFocus.h"

#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace solvandra::x11 {

// Where the keyboard focus is outside the application, so that it can be given back.
using ForeignFocus = solvandra::ForeignFocus;
// Where the focus is now, when it is on another application's window; empty when it is on one of
// ours, on none, on the root, or on a window of the window manager's own (where managers park it).
ForeignFocus foreignFocus();
// Notes where the focus is as a global hot key is pressed, before anything opens for it: another
// client may drop the focus to nowhere between the press and the window that opens asking where
// the user was (Tk does, as the hot key's grab passes the pointer's focus through its window).
void noteFocusAtHotKeyPress();
// That note, once, for the window that opens for the press: none when no press was noted since the
// last asking, or the press is some seconds old (its hot key opened nothing).
std::optional<ForeignFocus> takeFocusAtHotKeyPress();
// Gives the focus back to that window if it is still on screen: false when it is gone.
bool returnFocus(const ForeignFocus& focus);
// The same from an override-redirect window of ours that still has the keys: they go straight to
// that window (see focusDirectly), and a window manager that takes another window for the active
// one meanwhile (it activated one of ours as a dialog closed) is asked to activate its client, or
// it would give the keys back to the window it takes for the active one (KWin does).
bool passFocusDirectly(const ForeignFocus& focus);

// Gives the keys to a window of ours that is on screen, with the server's own time, not through the
// window manager: to an override-redirect window, which no manager ever focuses (Qt stamps its
// request with the time of the latest event it saw, and the server ignores a request older than
// the last focus change, which a manager stamps with the server's time), and from one, while it
// still has them, to the window they came from (ours or another application's: no window manager
// follows the focus into an override-redirect window, so it still takes that one for the active
// one). False when the window is not on screen, or without an X11 connection.
bool focusDirectly(WId window);

// Calls `dropped` on a later pass each time another client drops the keyboard focus to nowhere
// (PointerRoot or None), which no user action does: Tk does it when the pointer leaves a window it
// thought had the focus because a global hot key's grab passed the pointer's focus through it.
// The window manager then hands the focus to the window it last focused, not to the one the user
// opened. `from` is the window of ours that had the keys until then, 0 when none had them. Once;
// later calls replace the callback. False without an X11 connection.
bool watchFocusDrops(std::function<void(WId from)> dropped);

// From now on, a request of a task bar or pager (as the user's choice) to activate the window the
// window manager takes for the active one gives that window the keys while an override-redirect
// window of ours has them: no manager follows the focus into such a window, so some (i3; xfwm4 when
// it parked the focus in a window of its own before) still take the other for the active one and
// do nothing, and the keys would stay with us. Once; false without an X11 connection.
bool watchActivationRequests();
// Gives a managed window of ours that is on screen the keys back after another client dropped
// them: through the window manager as a pager asks (its focus-stealing prevention would weigh our
// request against its own fallback, which came later), directly without one or when the manager
// still takes the window for the active one.
bool takeFocusBack(WId window);

// Calls restacked on the main loop, once per pass, after the server restacked or moved a top-level
// window (anyone's: a window manager restacks by rules of its own). Once; later calls replace the
// callback. False without an X11 connection.
bool watchRestacking(std::function<void()> restacked);

// Whether the server gives the keys to the window.
bool hasFocus(WId window);

// Stacks override-redirect windows of ours directly below another top-level window (below its
// window manager's frame), keeping their order: a dialog then stands above them.
void stackBelow(const std::vector<WId>& windows, WId window);

// Whether a window manager runs on the screen (it names its check window on the root).
bool windowManagerRuns();
// The running window manager's name as it gives it on its check window ("KWin", "Mutter",
// "Xfwm4"); empty when none runs.
std::string windowManagerName();
// Whether a compositing manager runs on the screen (it owns _NET_WM_CM_Sn); true without an X11
// connection, where there is nothing to say.
bool compositingManagerRuns();

} // namespace solvandra::x11
