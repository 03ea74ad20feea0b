#include "tools/guide/GuideTool.h"

#include "SolvandraTool/ScreenReconcile.h"
#include "platform/ApplicationActive.h"
#include "base/Diagnostics.h"
#include "platform/PointerSource.h"
#include "platform/ScreenChanges.h"
#include "platform/ScreenRegistry.h"
#include "services/ScreenService.h"
#include "tools/guide/GuideGroupWindow.h"
#include "tools/guide/GuidePanelWindow.h"

namespace solvandra {

GuideTool::~GuideTool() { printDeinit(typeid(*this)); }

std::shared_ptr<GuideGroupWindow> GuideTool::addGroup(const ScreenInfo& screen, int number)
{
    auto group = std::make_shared<GuideGroupStore>(number, store);
    auto window = FloatingWindow::make<GuideGroupWindow>(group, store, screen.frame);
    group->window = window;
    store->groups.modify([&](auto& groups) { groups.push_back(group); });
    return window;
}

SolvandraTool::WindowList GuideTool::createWindows()
{
    // The mouse's screen's window first (opening makes the first window key), the others in
    // screen order.
    const auto mouseScreen = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    const int mouseScreenNumber =
        mouseScreen ? ScreenRegistry::screenNumber(*mouseScreen) : ScreenRegistry::placeholderNumber;
    WindowList windows;
    for (const ScreenInfo& screen : Screens::list()) {
        const int number = ScreenRegistry::screenNumber(screen);
        auto window = addGroup(screen, number);
        if (number == mouseScreenNumber)
            windows.insert(windows.begin(), std::move(window));
        else
            windows.push_back(std::move(window));
    }

    panel_ = FloatingWindow::make<GuidePanelWindow>(store);
    store->panelWindow = panel_;
    windows.push_back(panel_);
    return windows;
}

void GuideTool::didOpen()
{
    store->restore();
    setupSubscriptions();
    // In front whether or not the application is active.
    if (panel_)
        panel_->orderFront();
}

void GuideTool::setupSubscriptions()
{
    std::vector<Cancellable> subscriptions;
    subscriptions.push_back(
        ScreenChanges::shared().screenParametersChanged().sink([this](const Void&) { screenParametersChanged(); }));
    // The current state at once, then every change.
    std::weak_ptr<GuideToolStore> weakStore = store;
    subscriptions.push_back(ApplicationActive::activePublisher().sink([weakStore](const bool& active) {
        if (auto owner = weakStore.lock())
            owner->isAppActive = active;
    }));
    subscriptions_ = std::move(subscriptions);
}

void GuideTool::screenParametersChanged()
{
    PerScreenGroups<GuideGroupStore> lent;
    lent.groups = [this] { return store->groups.get(); };
    lent.setGroups = [this](std::vector<std::shared_ptr<GuideGroupStore>> groups) {
        store->groups = std::move(groups);
    };
    lent.addGroup = [this](const ScreenInfo& screen, int number) -> std::shared_ptr<FloatingWindow> {
        return addGroup(screen, number);
    };
    lent.newWindows = NewScreenWindow::makeKey;
    reconcileWithScreens(lent, mutableWindows());
}

void GuideTool::reset()
{
    // Only the guides go: the groups, their distance switches and the active group stay. The
    // guides kept for screens not attached now go too.
    for (const auto& group : store->groups.get())
        group->setGuides({});
    GuideToolStore::resetSettings();
    didReset();
}

void GuideTool::didReset()
{
    store->save();
    const auto& metadata = ToolMetadata::of(type());
    Notifier::shared().show(3, Notifier::iconNotice(metadata.icon, metadata.title + " has been reset"));
}

void GuideTool::close()
{
    // Nothing may reach a closing tool; ConnectedTool::close() saves before closing the windows.
    for (auto& subscription : subscriptions_)
        subscription.cancel();
    subscriptions_.clear();
    ConnectedTool::close();
}

} // namespace solvandra
