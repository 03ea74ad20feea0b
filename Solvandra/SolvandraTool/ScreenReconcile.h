#pragma once

#include "SolvandraTool/SolvandraTool.h"
#include "common/FloatingWindow.h"
#include "platform/ScreenRegistry.h"
#include "platform/Screens.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace solvandra {

// How a window made for a newly attached screen is shown: the Crosshair's comes to the front
// behind the key window, the Guide's becomes the key window.
enum class NewScreenWindow { orderFront, makeKey };

// What a per-screen tool (one group and one full-screen window per screen, the Crosshair and the
// Guide) lends the reconcile step. Group is the tool's group type; it has the fields `screenId`
// (the screen number, ScreenRegistry::screenNumber) and `window` (a QPointer, weak_ptr or plain
// pointer to the group's window, empty once the window is gone).
template <class Group> struct PerScreenGroups {
    // The tool's groups in their order, read afresh at every step.
    std::function<std::vector<std::shared_ptr<Group>>()> groups;
    // Replaces the groups in one change: the vanished screens' groups leave together.
    std::function<void(std::vector<std::shared_ptr<Group>>)> setGroups;
    // Makes a group and its window for a screen (its number given), sets the group's window and
    // appends the group to the tool's groups; returns the window, which the step appends to the
    // tool's windows and shows.
    std::function<std::shared_ptr<FloatingWindow>(const ScreenInfo& screen, int number)> addGroup;
    NewScreenWindow newWindows = NewScreenWindow::orderFront;
};

namespace detail {

template <class W> FloatingWindow* windowOf(const QPointer<W>& window) { return window.data(); }
// A group may hold its window through an interface of its own that the window class also
// implements (the Crosshair's stores know their windows only so).
template <class W> FloatingWindow* windowOf(const std::weak_ptr<W>& window)
{
    if constexpr (std::is_convertible_v<W*, FloatingWindow*>)
        return window.lock().get();
    else
        return dynamic_cast<FloatingWindow*>(window.lock().get());
}
template <class W> FloatingWindow* windowOf(W* window) { return window; }

} // namespace detail

// Brings a per-screen tool in line with the screens after the screen configuration changed,
// without rebuilding it; nothing is restored or saved:
// 1. the groups of screens that are gone close their windows (which leave `windows`, the others
//    keeping their order) and leave the groups in one change;
// 2. each screen without a group, in screen order, gets a new group and window;
// 3. every group's window takes its screen's current frame.
template <class Group>
void reconcileWithScreens(const PerScreenGroups<Group>& tool, SolvandraTool::WindowList& windows,
                          const std::vector<ScreenInfo>& screens = Screens::list())
{
    const auto numberOf = [](const ScreenInfo& screen) { return ScreenRegistry::screenNumber(screen); };
    const auto hasScreen = [&](int number) {
        return std::any_of(screens.begin(), screens.end(), [&](const ScreenInfo& s) { return numberOf(s) == number; });
    };

    std::vector<std::shared_ptr<Group>> gone;
    for (const auto& group : tool.groups()) {
        if (!hasScreen(group->screenId))
            gone.push_back(group);
    }
    std::vector<int> vanished;
    for (const auto& group : gone) {
        vanished.push_back(group->screenId);
        if (FloatingWindow* window = detail::windowOf(group->window)) {
            window->close();
            windows.erase(std::remove_if(windows.begin(), windows.end(),
                                         [window](const auto& entry) { return entry.get() == window; }),
                          windows.end());
        }
    }
    if (!vanished.empty()) {
        auto kept = tool.groups();
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const auto& group) {
                                      return std::find(vanished.begin(), vanished.end(), group->screenId)
                                          != vanished.end();
                                  }),
                   kept.end());
        tool.setGroups(std::move(kept));
    }

    std::vector<ScreenInfo> added;
    for (const ScreenInfo& screen : screens) {
        const auto groups = tool.groups();
        const int number = numberOf(screen);
        if (std::none_of(groups.begin(), groups.end(), [&](const auto& group) { return group->screenId == number; }))
            added.push_back(screen);
    }
    for (const ScreenInfo& screen : added) {
        std::shared_ptr<FloatingWindow> window = tool.addGroup(screen, numberOf(screen));
        if (!window)
            continue;
        windows.push_back(window);
        if (tool.newWindows == NewScreenWindow::makeKey)
            window->makeKeyAndOrderFront();
        else
            window->orderFront();
    }

    for (const auto& group : tool.groups()) {
        auto screen = std::find_if(screens.begin(), screens.end(),
                                   [&](const ScreenInfo& s) { return numberOf(s) == group->screenId; });
        FloatingWindow* window = detail::windowOf(group->window);
        if (screen == screens.end() || !window)
            continue;
        window->setFrame(screen->frame);
        window->update();
    }
}

} // namespace solvandra
