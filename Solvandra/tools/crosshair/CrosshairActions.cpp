/*
 * Maps the crosshair tool's shortcut actions to their categories, help texts and effects. actions
 * lists the actions of each category for the shortcut lists. description and handleShortcut hand
 * nudge actions to moves first and switch over the remaining actions only after that. handleOwnKey
 * catches Space in bounding-box mode, and a drag reads that key to move the rectangle instead of
 * selecting.
 */
#include "tools/crosshair/CrosshairStore.h"

#include "common/EnumCycling.h"

namespace solvandra {

std::vector<CrosshairStore::ShortcutAction> CrosshairStore::actions(Category category)
{
    using A = ShortcutAction;
    switch (category) {
    case Category::displayBehavior:
        return {A::cycleMode, A::cycleSensitivity};
    case Category::movement:
        // Movement actions come from moves, in the order up, down, left, right.
        return moves.actions({NudgeDirection::up, NudgeDirection::down, NudgeDirection::left, NudgeDirection::right});
    case Category::measurement:
        return {A::addMeasurement, A::deleteMeasurements, A::deleteAllMeasurements, A::copyBoundingBoxSnapshot};
    }
    // A category value outside the switch gets no actions.
    return {};
}

QString CrosshairStore::description(ShortcutAction action)
{
    using A = ShortcutAction;
    if (moves.contains(action))
        return moves.description(action);
    switch (action) {
    case A::cycleMode:
        return "Cycle between modes";
    case A::cycleSensitivity:
        return "Cycle sensitivity for distance detection";
    case A::addMeasurement:
        return "Keep measurement for current screen";
    case A::deleteMeasurements:
        return "Delete measurements for current screen";
    case A::deleteAllMeasurements:
        return "Delete measurements for all screens";
    case A::copyBoundingBoxSnapshot:
        return "Copy bounding-box snapshot";
    default:
        break;
    }
    return {};
}

const ShortcutsHelper<CrosshairStore::ShortcutAction>& CrosshairStore::shortcuts()
{
    // The helper is built on first use and shared by every later call.
    static const ShortcutsHelper<ShortcutAction> helper("crosshair.shortcuts.json");
    return helper;
}

const KeyCombo& CrosshairStore::spaceKeyCombo()
{
    static const KeyCombo combo = *KeyCombo::fromString("Space");
    return combo;
}

bool CrosshairStore::handleOwnKey(const KeyCombo& combo)
{
    // Returns true only for Space in bounding-box mode, after marking the key as held.
    if (mode.get() != CrosshairMode::boundingBox || combo != spaceKeyCombo())
        return false;
    isSpaceKeyDown = true;
    return true;
}

void CrosshairStore::handleShortcut(ShortcutAction action)
{
    using A = ShortcutAction;
    if (moves.contains(action)) {
        const auto [dx, dy] = moves.offset(action);
        return move(dx, dy);
    }
    switch (action) {
    case A::cycleMode:
        mode = next(mode.get());
        return;
    case A::cycleSensitivity:
        return cycleSensitivity();
    case A::addMeasurement:
        return addMeasurement();
    case A::deleteMeasurements:
        return deleteMeasurements();
    case A::deleteAllMeasurements:
        return deleteAllMeasurements();
    case A::copyBoundingBoxSnapshot:
        // The snapshot needs an active group that holds a detected box; without one, the shortcut
        // does nothing.
        if (const auto group = activeGroup.get(); group && group->boundingInfo->has_value())
            copyBoundingBoxSnapshot(*group->boundingInfo.get(), *group);
        return;
    default:
        return;
    }
}

} // namespace solvandra
