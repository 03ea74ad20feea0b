#include "tools/guide/GuideToolStore.h"

#include "base/Animation.h"
#include "base/Diagnostics.h"
#include "platform/PointerSource.h"
#include "platform/ScreenRegistry.h"
#include "services/ScreenService.h"

#include <algorithm>
#include <list>

namespace solvandra {

const DefaultsKey<std::vector<GuideGroup>>& GuideToolStore::Keys::groups()
{
    static const DefaultsKey<std::vector<GuideGroup>> key("guide.groups", {});
    return key;
}

GuideToolStore::GuideToolStore() = default;

GuideToolStore::~GuideToolStore() { printDeinit(typeid(*this)); }

void GuideToolStore::resetSettings() { Keys::groups().writeDefault(); }

namespace {

// Each live group takes the first stored group of its window's exact size, once: what restore()
// gave it, or what it replaces. Screens are matched by size alone, so a screen moved elsewhere
// keeps its guides.
template <class OnMatch>
void matchBySize(const std::vector<std::shared_ptr<GuideGroupStore>>& live, std::list<GuideGroup>& stored,
                 OnMatch onMatch)
{
    for (const auto& group : live) {
        if (stored.empty())
            return;
        Size size;
        if (const auto window = group->window.lock())
            size = window->frame().standardized().size;
        const auto match = std::find_if(stored.begin(), stored.end(), [&](const GuideGroup& entry) {
            return entry.frame.width() == size.width && entry.frame.height() == size.height;
        });
        if (match == stored.end())
            continue;
        onMatch(*group, *match);
        stored.erase(match);
    }
}

} // namespace

void GuideToolStore::save() const
{
    std::vector<GuideGroup> groupsToStore;
    for (const auto& group : groups.get()) {
        GuideGroup entry;
        if (const auto window = group->window.lock())
            entry.frame = window->frame();
        for (const auto& guide : group->guides())
            entry.guides.push_back(Guide{guide->type, guide->offset(), guide->isSelected.get(), guide->isLocked.get()});
        entry.showDistances = group->showDistances();
        groupsToStore.push_back(std::move(entry));
    }
    // The stored groups no attached screen stands for now (a monitor unplugged) are kept for the
    // day it comes back.
    const auto stored = Keys::groups().read();
    std::list<GuideGroup> detached(stored.begin(), stored.end());
    matchBySize(groups.get(), detached, [](const GuideGroupStore&, const GuideGroup&) {});
    groupsToStore.insert(groupsToStore.end(), detached.begin(), detached.end());
    Keys::groups().write(groupsToStore);
}

void GuideToolStore::restore()
{
    // A stored text that does not read as a list of groups reads as the empty list.
    const auto stored = Keys::groups().read();
    std::list<GuideGroup> pending(stored.begin(), stored.end());
    matchBySize(groups.get(), pending, [](GuideGroupStore& group, const GuideGroup& entry) {
        group.setShowDistances(entry.showDistances);
        GuideGroupStore::GuideList guides;
        for (const Guide& saved : entry.guides) {
            auto guide = std::make_shared<GuideStore>(saved.type, group, saved.offset);
            guide->isLocked = saved.locked;
            guide->isSelected = saved.selected;
            guides.push_back(std::move(guide));
        }
        group.setGuides(std::move(guides));
    });
}

void GuideToolStore::activateGroup(const ScreenInfo& screen)
{
    const int number = ScreenRegistry::screenNumber(screen);
    const auto& list = groups.get();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& group) { return group->screenId == number; });
    if (found != list.end())
        activeGroup = *found;
}

const ShortcutsHelper<GuideToolStore::ShortcutAction>& GuideToolStore::shortcuts()
{
    static const ShortcutsHelper<ShortcutAction> helper("guide.shortcuts.json");
    return helper;
}

void GuideToolStore::handleShortcut(ShortcutAction action)
{
    // The key acts on the screen under the mouse, not on the panel's group.
    const auto screen = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    if (!screen)
        return;
    const int number = ScreenRegistry::screenNumber(*screen);
    const auto& list = groups.get();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& group) { return group->screenId == number; });
    if (found == list.end())
        return;
    // Held on to: an action may change the list of groups it came from.
    const std::shared_ptr<GuideGroupStore> group = *found; // NOLINT(performance-unnecessary-copy-initialization)

    if (moves.contains(action)) {
        // Up and left make offsets smaller: horizontal offsets grow downward.
        const auto [dx, dy] = moves.offset(action);
        if (dx != 0)
            group->moveSelected(GuideType::vertical, dx);
        else
            group->moveSelected(GuideType::horizontal, -dy);
        return;
    }
    using A = ShortcutAction;
    switch (action) {
    case A::addHorizontalGuide:
        group->addGuide(GuideType::horizontal);
        return;
    case A::addVerticalGuide:
        group->addGuide(GuideType::vertical);
        return;
    case A::addCrossGuides:
        group->addGuide(GuideType::vertical);
        group->addGuide(GuideType::horizontal);
        return;
    case A::removeSelectedGuides:
        withAnimation(Animation::standard(), [&] { group->removeSelected(); });
        return;
    case A::removeAllGuides:
        withAnimation(Animation::standard(), [&] { group->setGuides({}); });
        return;
    case A::distributeHorizontalGuides:
        withAnimation(Animation::standard(), [&] { group->distribute(GuideType::horizontal); });
        return;
    case A::distributeVerticalGuides:
        withAnimation(Animation::standard(), [&] { group->distribute(GuideType::vertical); });
        return;
    case A::toggleLockGuides:
        withAnimation(Animation::standard(), [&] { group->toggleLock(); });
        return;
    case A::toggleSelectAllHorizontalGuides:
        withAnimation(Animation::standard(), [&] { group->toggleSelectAll(GuideType::horizontal); });
        return;
    case A::toggleSelectAllVerticalGuides:
        withAnimation(Animation::standard(), [&] { group->toggleSelectAll(GuideType::vertical); });
        return;
    case A::toggleShowDistances:
        withAnimation(Animation::standard(), [&] { group->setShowDistances(!group->showDistances()); });
        return;
    default:
        return;
    }
}

QString GuideToolStore::description(ShortcutAction action)
{
    using A = GuideToolStore::ShortcutAction;
    if (moves.contains(action))
        return moves.description(action);
    switch (action) {
    case A::addHorizontalGuide:
        return "Add horizontal guide";
    case A::addVerticalGuide:
        return "Add vertical guide";
    case A::addCrossGuides:
        return "Add cross guides";
    case A::removeSelectedGuides:
        return "Remove selected guides";
    case A::removeAllGuides:
        return "Remove all guides";
    case A::distributeHorizontalGuides:
        return "Distribute horizontal guides";
    case A::distributeVerticalGuides:
        return "Distribute vertical guides";
    case A::toggleLockGuides:
        return "Toggle lock guides";
    case A::toggleSelectAllHorizontalGuides:
        return "Toggle select all horizontal guides";
    case A::toggleSelectAllVerticalGuides:
        return "Toggle select all vertical guides";
    case A::toggleShowDistances:
        return "Toggle show distances";
    default:
        break;
    }
    return {};
}

std::vector<GuideToolStore::ShortcutAction> GuideToolStore::actions(Category category)
{
    using A = GuideToolStore::ShortcutAction;
    switch (category) {
    case GuideToolStore::Category::guideManagement:
        return {A::addVerticalGuide,          A::addHorizontalGuide, A::addCrossGuides,
                A::removeSelectedGuides,      A::removeAllGuides,    A::distributeVerticalGuides,
                A::distributeHorizontalGuides};
    case GuideToolStore::Category::displayBehavior:
        return {A::toggleShowDistances, A::toggleLockGuides, A::toggleSelectAllVerticalGuides,
                A::toggleSelectAllHorizontalGuides};
    case GuideToolStore::Category::guideMovement:
        return moves.actions();
    }
    return {};
}

} // namespace solvandra
