/*
 * Gives each screen one CrosshairGroupStore and one CrosshairWindow over that screen's frame, and
 * adds every group to the store's groups. After opening, it subscribes to screen-parameter changes
 * and passes lent_ and the mutable window list to reconcileWithScreens. lent_ holds accessors to
 * the store's groups plus addWindow. The subscription is dropped on close and on destruction.
 */
#include "tools/crosshair/CrosshairTool.h"

#include "base/Diagnostics.h"
#include "platform/ScreenChanges.h"
#include "tools/crosshair/CrosshairWindow.h"

namespace solvandra {

CrosshairTool::CrosshairTool(QUuid id) : ConnectedTool(id)
{
    // The lambdas capture this and read store at call time, so the reconciler always works on the
    // tool's current groups.
    lent_.groups = [this] { return store->groups.get(); };
    lent_.setGroups = [this](std::vector<std::shared_ptr<CrosshairGroupStore>> groups) {
        store->groups = std::move(groups);
    };
    lent_.addGroup = [this](const ScreenInfo& screen, int number) { return addWindow(screen, number); };
    lent_.newWindows = NewScreenWindow::orderFront;
}

CrosshairTool::~CrosshairTool()
{
    // Drops the screen-change subscription first, since its callback captures this.
    subscriptions_.clear();
    printDeinit(typeid(*this));
}

SolvandraTool::WindowList CrosshairTool::createWindows()
{
    WindowList windows;
    // The window list follows the order in which Screens::list returns the screens.
    for (const ScreenInfo& screen : Screens::list())
        windows.push_back(addWindow(screen, ScreenRegistry::screenNumber(screen)));
    return windows;
}

std::shared_ptr<FloatingWindow> CrosshairTool::addWindow(const ScreenInfo& screen, int number)
{
    auto group = std::make_shared<CrosshairGroupStore>(number);
    auto window = FloatingWindow::make<CrosshairWindow>(store, group, screen.frame);
    // The group keeps its window and the window gets the group, so reconciliation can reach each
    // from the other.
    group->window = window;
    // A window for a screen plugged in later takes the mouse as the others do.
    window->setIgnoresMouseEvents(store->mode.get() != CrosshairMode::boundingBox || !store->isActive.get());
    // The group is appended only once its window is set, so the list never holds a group without a
    // window.
    store->groups.modify([&](auto& groups) { groups.push_back(group); });
    return window;
}

void CrosshairTool::didOpen()
{
    // The store's own subscriptions are set up before screen changes start to reconcile windows.
    store->setupSubscriptions();
    subscriptions_.push_back(
        ScreenChanges::shared().screenParametersChanged().sink([this](const Void&) { screenParametersChanged(); }));
}

void CrosshairTool::close()
{
    // Cancelled before the base close, so a screen change cannot reconcile windows that are
    // closing.
    subscriptions_.clear();
    ConnectedTool::close();
}

void CrosshairTool::screenParametersChanged() { reconcileWithScreens(lent_, mutableWindows()); }

} // namespace solvandra
