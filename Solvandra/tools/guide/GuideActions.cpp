/*
 * Handles the guide tool's keyboard shortcuts. handleShortcut finds the group of the screen under
 * the pointer and passes the key to it, either as a move of its selected guides or as a group
 * operation. description and actions give each shortcut's label and the shortcuts of each settings
 * category, and they defer to moves for the movement keys. shortcuts() loads the key table once
 * from guide.shortcuts.json.
 */
#include "tools/guide/GuideToolStore.h"

#include "base/Animation.h"
#include "platform/PointerSource.h"
#include "platform/ScreenRegistry.h"
#include "services/ScreenService.h"

#include <algorithm>

namespace solvandra {

const ShortcutsHelper<GuideToolStore::ShortcutAction>& GuideToolStore::shortcuts()
{
    // Built on the first call and shared after that; C++ makes the construction of a
    // function-local static thread-safe.
    static const ShortcutsHelper<ShortcutAction> helper("guide.shortcuts.json");
    return helper;
}

void GuideToolStore::handleShortcut(ShortcutAction action)
{
    // The key acts on the screen under the mouse, not on the panel's group.
    const auto screen = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    if (!screen)
        return;
    // Groups are matched by the registry's screen number, so a key pressed over a screen that has
    // no group does nothing.
    const int number = ScreenRegistry::screenNumber(*screen);
    const auto& list = groups.get();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& group) { return group->screenId == number; });
    if (found == list.end())
        return;
    // Held on to: an action may change the list of groups it came from.
    const std::shared_ptr<GuideGroupStore> group = *found; // NOLINT(performance-unnecessary-copy-initialization)

    // Movement keys are handled before the switch, so they never reach its cases.
    if (moves.contains(action)) {
        // Up and left make offsets smaller: horizontal offsets grow downward.
        const auto [dx, dy] = moves.offset(action);
        // A key moves along one axis only. A nonzero dx moves the selected vertical guides;
        // otherwise the horizontal ones move by -dy, so an offset of (0, 1) moves them by -1.
        // Locked guides move too, because moveSelected does not check locks.
        if (dx != 0)
            group->moveSelected(GuideType::vertical, dx);
        else
            group->moveSelected(GuideType::horizontal, -dy);
        return;
    }
    using A = ShortcutAction;
    switch (action) {
    case A::addHorizontalGuide:
        // No animation wrapper here: addGuide runs its own.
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
        // Removing, distributing, locking and selecting all run inside the standard animation.
        withAnimation(Animation::standard(), [&] { group->removeSelected(); });
        return;
    case A::removeAllGuides:
        withAnimation(Animation::standard(), [&] { group->setGuides({}); });
        return;
    case A::distributeHorizontalGuides:
        // This key spreads the horizontal guides, while the panel's distributeHorizontally spreads
        // the vertical ones.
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
        // Any action that has no case above does nothing.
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
    // An action with no label gives an empty string.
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
        // The movement shortcuts are whatever moves lists, so this category follows that list as
        // it changes.
        return moves.actions();
    }
    // An unknown category gives no actions.
    return {};
}

} // namespace solvandra
