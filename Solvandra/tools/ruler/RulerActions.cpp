/*
 * Implements the ruler's keyboard shortcuts: the shortcut table, each action's description, the
 * actions listed per category, and what each action does to the store. Move actions belong to the
 * moves helper. Both description and handleShortcut check them before their switches, so a move
 * action never reaches either switch.
 */
#include "tools/ruler/RulerStore.h"

#include "common/EnumCycling.h"

#include <cmath>

namespace solvandra {

const ShortcutsHelper<RulerStore::ShortcutAction>& RulerStore::shortcuts()
{
    // The helper is built once, on the first call, from the named JSON file.
    static const ShortcutsHelper<ShortcutAction> helper("ruler.shortcuts.json");
    return helper;
}

QString RulerStore::description(ShortcutAction action)
{
    // The snap angle in the standard text of a double, as "5.0".
    const QString snap = QString::number(snapAngle, 'f', 1);
    using A = ShortcutAction;
    if (moves.contains(action))
        return moves.description(action);
    switch (action) {
    case A::increaseWidthBy1:
        return "Increase width by 1px";
    case A::increaseWidthBy10:
        return "Increase width by 10px";
    case A::decreaseWidthBy1:
        return "Decrease width by 1px";
    case A::decreaseWidthBy10:
        return "Decrease width by 10px";
    case A::increaseFrontWidthBy1:
        return "Increase width from front by 1px";
    case A::increaseFrontWidthBy10:
        return "Increase width from front by 10px";
    case A::decreaseFrontWidthBy1:
        return "Decrease width from front by 1px";
    case A::decreaseFrontWidthBy10:
        return "Decrease width from front by 10px";
    case A::decreaseAngleBy1:
        return QString::fromUtf8("Decrease angle 1°");
    case A::increaseAngleBy1:
        return QString::fromUtf8("Increase angle 1°");
    case A::decreaseAngleBySnapAngle:
        return "Decrease snap angle by " + snap + QString::fromUtf8("°");
    case A::increaseAngleBySnapAngle:
        return "Increase snap angle by " + snap + QString::fromUtf8("°");
    case A::rotateCWToRightAngle:
        return "Rotate clockwise to right angle";
    case A::rotateCCWToRightAngle:
        return "Rotate counter-clockwise to right angle";
    case A::cycleUnit:
        return "Cycle between units";
    case A::cycleAngleUnit:
        return "Cycle angle between degrees & radians";
    case A::toggleCalipers:
        return "Toggle Calipers";
    default:
        break;
    }
    // Actions that are neither moves nor listed in the switch get an empty description.
    return {};
}

std::vector<RulerStore::ShortcutAction> RulerStore::actions(Category category)
{
    using A = ShortcutAction;
    switch (category) {
    case Category::displayBehavior:
        return {A::cycleUnit, A::cycleAngleUnit, A::toggleCalipers};
    case Category::rotation:
        return {A::increaseAngleBy1,         A::decreaseAngleBy1,      A::increaseAngleBySnapAngle,
                A::decreaseAngleBySnapAngle, A::rotateCCWToRightAngle, A::rotateCWToRightAngle};
    case Category::sizing:
        return {A::increaseWidthBy1,      A::increaseWidthBy10,     A::decreaseWidthBy1,
                A::decreaseWidthBy10,     A::increaseFrontWidthBy1, A::increaseFrontWidthBy10,
                A::decreaseFrontWidthBy1, A::decreaseFrontWidthBy10};
    case Category::movement:
        return moves.actions();
    }
    // Reached only with a category value outside the four cases.
    return {};
}

void RulerStore::handleShortcut(ShortcutAction action)
{
    if (moves.contains(action)) {
        const auto [dx, dy] = moves.offset(action);
        // Returning move's void result leaves before the switch.
        return move(dx, dy);
    }
    using A = ShortcutAction;
    switch (action) {
    case A::increaseWidthBy1:
        // resize takes the amount, whether it changes the trailing end, and whether to snap.
        // Keyboard steps never snap.
        resize(1, true, false);
        break;
    case A::increaseWidthBy10:
        resize(10, true, false);
        break;
    case A::decreaseWidthBy1:
        resize(-1, true, false);
        break;
    case A::decreaseWidthBy10:
        resize(-10, true, false);
        break;
    case A::increaseFrontWidthBy1:
        // Front steps go to the leading end with the sign flipped. CaliperResizeModifier passes a
        // handle's motion along the axis as the amount, so lengthening from the front takes a
        // negative one.
        resize(-1, false, false);
        break;
    case A::increaseFrontWidthBy10:
        resize(-10, false, false);
        break;
    case A::decreaseFrontWidthBy1:
        resize(1, false, false);
        break;
    case A::decreaseFrontWidthBy10:
        resize(10, false, false);
        break;
    case A::decreaseAngleBy1:
        // Adds a degree and then floors to a whole degree. When normalise leaves the sum as it is,
        // 12.4 gives 13 and 12 also gives 13.
        angle = std::floor(normalise(angle + 1));
        break;
    case A::increaseAngleBy1:
        // Subtracts a degree and then rounds up. When normalise leaves the value as it is, 12.4
        // gives 12 and 12 gives 11.
        angle = std::ceil(normalise(angle - 1));
        break;
    case A::decreaseAngleBySnapAngle:
        // One snapAngle is added, the sum is divided by snapAngle, passed through nearest and
        // multiplied back, and the result is then normalised.
        angle = normalise(nearest((angle + snapAngle) / snapAngle) * snapAngle);
        break;
    case A::increaseAngleBySnapAngle:
        // The same as above, with one snapAngle subtracted instead.
        angle = normalise(nearest((angle - snapAngle) / snapAngle) * snapAngle);
        break;
    case A::rotateCWToRightAngle:
        rotateToRightAngle(50);
        break;
    case A::rotateCCWToRightAngle:
        rotateToRightAngle(-50);
        break;
    case A::cycleUnit:
        // The unit becomes next's result for the current one, and the notice names it with its
        // abbreviation in parentheses.
        unit = next(unit.get());
        showNotice("Unit set to", displayName(unit) + " (" + abbreviation(unit) + ")");
        break;
    case A::cycleAngleUnit:
        // Each toggle flips its flag first, so the notice reports the new state.
        showInRadians = !showInRadians;
        showNotice("Angle Unit set to", showInRadians ? "Radians" : "Degrees");
        break;
    case A::toggleCalipers:
        hasCalipers = !hasCalipers;
        showNotice("Calipers is", hasCalipers ? "ON" : "OFF");
        break;
    // Move actions have already returned, and any other action does nothing.
    default:
        break;
    }
}

} // namespace solvandra
