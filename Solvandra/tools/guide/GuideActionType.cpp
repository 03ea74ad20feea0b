/*
 * Maps each guide-panel action to its effect, its enabled state, its image name and its tooltip,
 * each through one switch over the enum. perform looks up the tool store's active group and calls
 * into GuideGroupStore. isEnabled reads the group's guide list and its per-type counts, so it
 * stays current only while those counts are refreshed whenever the guides change.
 */
#include "tools/guide/GuideActionType.h"

#include "tools/guide/GuideToolStore.h"

namespace solvandra {

void perform(GuideActionType action, GuideToolStore& store)
{
    // Read once, so both adds of a cross go to the same group.
    const std::shared_ptr<GuideGroupStore> group = store.activeGroup.get();
    switch (action) {
    case GuideActionType::addVerticalGuide:
        // No animation wrapper is needed, because addGuide animates on its own.
        group->addGuide(GuideType::vertical);
        return;
    case GuideActionType::addHorizontalGuide:
        group->addGuide(GuideType::horizontal);
        return;
    case GuideActionType::addCrossGuides:
        group->addGuide(GuideType::vertical);
        group->addGuide(GuideType::horizontal);
        return;
    case GuideActionType::deleteGuides:
        // Deleting empties the list through setGuides, so the counts and gaps are recomputed at
        // once.
        group->setGuides({});
        return;
    case GuideActionType::distributeHorizontally:
        // Distributing horizontally spreads the vertical guides across the window's width; the
        // next case spreads the horizontal ones across its height.
        group->distribute(GuideType::vertical);
        return;
    case GuideActionType::distributeVertically:
        group->distribute(GuideType::horizontal);
        return;
    }
}

bool isEnabled(GuideActionType action, const GuideGroupStore& group)
{
    switch (action) {
    case GuideActionType::deleteGuides:
        return !group.guides().empty();
    case GuideActionType::distributeHorizontally:
        // Distributing needs at least two guides of the kind it moves; with one there is nothing
        // to spread.
        return group.verticalGuideCount.get() > 1;
    case GuideActionType::distributeVertically:
        return group.horizontalGuideCount.get() > 1;
    case GuideActionType::addVerticalGuide:
    case GuideActionType::addHorizontalGuide:
    case GuideActionType::addCrossGuides:
        return true;
    }
    // Reached only for a value outside the enum's cases.
    return false;
}

QString imageName(GuideActionType action)
{
    switch (action) {
    case GuideActionType::addVerticalGuide:
        return "add-v-guide";
    case GuideActionType::addHorizontalGuide:
        return "add-h-guide";
    case GuideActionType::addCrossGuides:
        return "add-cross-guide";
    case GuideActionType::deleteGuides:
        return "delete-all-guides";
    case GuideActionType::distributeHorizontally:
        return "distribute-horizontally";
    case GuideActionType::distributeVertically:
        return "distribute-vertically";
    }
    // An empty name for a value outside the enum's cases.
    return {};
}

QString tooltip(GuideActionType action)
{
    switch (action) {
    case GuideActionType::addVerticalGuide:
        return "Add vertical guide";
    case GuideActionType::addHorizontalGuide:
        return "Add horizontal guide";
    case GuideActionType::addCrossGuides:
        return "Add cross guide";
    case GuideActionType::deleteGuides:
        return "Delete guides";
    case GuideActionType::distributeHorizontally:
        return "Distribute guides horizontally";
    case GuideActionType::distributeVertically:
        return "Distribute guides vertically";
    }
    return {};
}

} // namespace solvandra
