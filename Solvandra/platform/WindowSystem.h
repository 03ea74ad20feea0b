#pragma once

// What the application asks of the window system beyond Qt: desktop hints, ownership and stacking
// of its windows, the keyboard layout and native key events: the back end PlatformLoader picks
// answers.
#include "platform/KeyEvent.h"
#include "platform/KeyLayoutProvider.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace solvandra {

namespace windowsystem {

// _NET_WM_DESKTOP of a window shown on every desktop.
inline constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

struct WindowHints {
    bool above = false; // kept above ordinary windows
    bool sticky = false; // on every desktop
    bool skipTaskbar = false;
    bool skipPager = false;
    std::optional<std::uint32_t> desktop; // none: the window names no desktop of its own
    bool utility = false; // a tool's window (floated by tiling window managers), else an ordinary one
    bool operator==(const WindowHints&) const = default;
};

// Tells the window manager the hints of a top-level window; false when nobody could be told.
bool applyWindowHints(WId window, const WindowHints& hints);

// Whether a window manager stacks and focuses the managed windows (false without an X server).
bool windowManagerRuns();
// Calls changed on the main loop each time a window manager takes the screen or leaves it, with
// whether one runs then (the last call replaces the callback); nothing with the null back end.
void watchWindowManager(std::function<void(bool runs)> changed);

// Whether a window that belongs to another (a tool's panel) can be a utility window: KWin hides
// the utility windows of a window that is not the active one; the others keep a utility window
// without an owner (a tool's window) above every ordinary window of its application, so there a
// panel must be one too to stand above its tool.
bool panelsCanBeUtilityWindows();

// Whether the window manager stacks its windows only as it focuses them: i3 ignores a request to
// raise a floating window, and puts one shown without the focus below its other floating windows.
// There a window that must stand above another without taking the keys (a panel) stays out of
// the manager's hands, and the application stacks it.
bool windowManagerStacksOnlyByFocus();

// Whether a compositing manager blends translucent windows over the others (true when the back end
// has nothing to say: without an X server).
bool compositingManagerRuns();

// Names the window's owner to the window manager (0: none), also for a window already shown.
void setTransientFor(WId window, WId owner);

// Keeps the windows no window manager handles (override-redirect) on the screen while they are
// shown, though a window manager that handled one of them before unmaps it late. Once.
void keepOverridingWindowsMapped();

// The given top-level windows bottom to top as the server stacks them; windows it does not know
// are left out. None when the back end cannot tell.
std::optional<std::vector<QWidget*>> stackingOrder(const std::vector<QWidget*>& windows);

// Calls restacked on the main loop after top-level windows were restacked (by anyone); the last
// call replaces the callback; nothing with the null back end.
void watchRestacking(std::function<void()> restacked);

// Stacks windows of ours that no window manager stacks (override-redirect) directly below another
// top-level window, below its window manager's frame, keeping their order.
void stackBelow(const std::vector<QWidget*>& windows, QWidget* window);

// Shows a window of ours everywhere but where these top-level windows (with their window manager's
// frames) cover it, whatever the two's stacking order or the order a compositing manager paints
// them in; with none, everywhere again. Nothing with the null back end.
void hideWhereCovered(QWidget* window, const std::vector<QWidget*>& covering);

// The user's keyboard layout; none (with the reason in *error) when it cannot be read, and none
// without a message when the back end has no layout of its own to offer.
std::shared_ptr<const KeyLayoutProvider> keyLayout(std::string* error);

// A key event as the back end reported it (native scan code and modifier state); none when the
// back end does not know the key, and the event's Qt key then speaks for it.
std::optional<KeyEvent> translateNativeKeyEvent(std::uint32_t scanCode, std::uint32_t modifiers, bool isKeyUp);

} // namespace windowsystem

} // namespace solvandra
