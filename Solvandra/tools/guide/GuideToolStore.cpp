#include "tools/guide/GuideToolStore.h"

#include "base/Diagnostics.h"
#include "platform/ScreenRegistry.h"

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

} // namespace solvandra
