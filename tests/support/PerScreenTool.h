#pragma once

// The smallest per-screen tool: one group and one full-screen window per screen, kept in step
// with the screens by the reconcile step, the way the Crosshair and the Guide use it.
#include "SolvandraTool/ScreenReconcile.h"
#include "platform/ScreenChanges.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace solvandra::test {

struct ScreenGroup {
    explicit ScreenGroup(int number) : screenId(number) {}
    const int screenId;
    QPointer<FloatingWindow> window;
    std::vector<int> measurements; // what a group keeps for its screen
};

class PerScreenTool {
public:
    explicit PerScreenTool(NewScreenWindow newWindows = NewScreenWindow::orderFront)
    {
        lent.groups = [this] { return groups; };
        lent.setGroups = [this](std::vector<std::shared_ptr<ScreenGroup>> list) {
            ++groupChanges;
            groups = std::move(list);
        };
        lent.addGroup = [this](const ScreenInfo& screen, int number) { return addGroup(screen, number); };
        lent.newWindows = newWindows;
    }
    ~PerScreenTool() { close(); }

    // One group and window per screen, in screen order, then follows the screen changes.
    void open()
    {
        for (const ScreenInfo& screen : Screens::list())
            windows.push_back(addGroup(screen, ScreenRegistry::screenNumber(screen)));
        for (const auto& window : windows)
            window->orderFront();
        subscription = ScreenChanges::shared().screenParametersChanged().sink([this](const Void&) {
            ++notices;
            screenParametersChanged();
        });
    }
    void screenParametersChanged() { reconcileWithScreens(lent, windows); }
    void close()
    {
        subscription.cancel();
        for (const auto& window : windows)
            window->close();
        windows.clear();
    }

    std::shared_ptr<ScreenGroup> group(int screenNumber) const
    {
        for (const auto& g : groups) {
            if (g->screenId == screenNumber)
                return g;
        }
        return nullptr;
    }

    std::vector<std::shared_ptr<ScreenGroup>> groups;
    SolvandraTool::WindowList windows;
    PerScreenGroups<ScreenGroup> lent;
    Cancellable subscription;
    int groupChanges = 0;
    int notices = 0;

private:
    std::shared_ptr<FloatingWindow> addGroup(const ScreenInfo& screen, int number)
    {
        auto group = std::make_shared<ScreenGroup>(number);
        auto window = std::make_shared<FloatingWindow>(screen.frame);
        group->window = window.get();
        groups.push_back(group);
        return window;
    }
};

} // namespace solvandra::test
