// The Monocle's keyboard actions and the tables that bind keys to them.
#include "tools/monocle/MonocleStore.h"

#include "SolvandraTool/KnownColor.h"
#include "common/EnumCycling.h"
#include "common/Notifier.h"
#include "services/ColorTexts.h"
#include "services/PasteboardCopy.h"
#include "services/ScreenService.h"

#include <algorithm>

namespace solvandra {

namespace {

// The file name given to the shortcuts helper that shortcuts() builds once.
const QString shortcutFile = QStringLiteral("monocle.shortcuts.json");

// Up to `highest`, then at least `lowest`, as the steps clamp.
double stepped(double value, double delta, double lowest, double highest)
{
    // When the sum passes `highest` it is cut down, then raised to `lowest` if below: shade 0.95 +
    // 0.1 gives min(1.05, 1) = 1, and 0.05 - 0.1 gives max(-0.05, 0) = 0.
    return std::max(std::min(value + delta, highest), lowest);
}

} // namespace

// Each move table is asked first, so its actions take the table's text. Any action that neither
// table nor the switch knows gives an empty string.
QString MonocleStore::description(ShortcutAction action)
{
    if (mouseMoves.contains(action))
        return mouseMoves.description(action);
    if (windowMoves.contains(action))
        return windowMoves.description(action);
    using A = ShortcutAction;
    switch (action) {
    case A::increaseZoom:
        return "Increase zoom";
    case A::decreaseZoom:
        return "Decrease zoom";
    case A::increaseSize:
        return "Increase size";
    case A::decreaseSize:
        return "Decrease size";
    case A::increaseShade:
        return "Increase shade";
    case A::decreaseShade:
        return "Decrease shade";
    case A::toggleShade:
        return "Toggle shade";
    case A::toggleInfo:
        return "Toggle info";
    case A::togglePinning:
        return "Toggle pinning";
    case A::cycleShape:
        return "Cycle between shapes";
    case A::copyColor:
        return "Copy color to Clipboard";
    default:
        break;
    }
    return {};
}

// The two fixed lists set the order of their actions, and the movement categories take theirs from
// the move tables. The final return is reached only for a value outside the listed categories.
std::vector<MonocleStore::ShortcutAction> MonocleStore::actions(Category category)
{
    using A = ShortcutAction;
    switch (category) {
    case Category::displayBehavior:
        return {A::increaseZoom, A::decreaseZoom, A::increaseSize, A::decreaseSize,
                A::cycleShape,   A::toggleInfo,   A::copyColor,    A::togglePinning};
    case Category::shadeManagement:
        return {A::toggleShade, A::increaseShade, A::decreaseShade};
    case Category::mouseMovement:
        return mouseMoves.actions();
    case Category::windowMovement:
        return windowMoves.actions();
    }
    return {};
}

const ShortcutsHelper<MonocleStore::ShortcutAction>& MonocleStore::shortcuts()
{
    // A function-local static is built on the first call and shared by every later caller.
    static const ShortcutsHelper<ShortcutAction> helper(shortcutFile);
    return helper;
}

// For as long as `change` runs, anything that reads animationSpeed_ sees `speed`. The value in
// place before is put back afterwards.
template <class F> void MonocleStore::animated(double speed, F&& change)
{
    // Nested only by mistake; the outer animation's speed comes back either way.
    const auto outer = std::exchange(animationSpeed_, speed);
    change();
    animationSpeed_ = outer;
}

// Move actions move first, and the switch handles the other actions. Every action, including an
// unknown one, ends in capture(), so the magnified image and colour follow at once.
void MonocleStore::handleShortcut(ShortcutAction action)
{
    using A = ShortcutAction;
    if (mouseMoves.contains(action)) {
        const auto [dx, dy] = mouseMoves.offset(action);
        moveMouse(dx, dy);
    } else if (windowMoves.contains(action)) {
        const auto [dx, dy] = windowMoves.offset(action);
        moveWindow(dx, dy);
    }
    switch (action) {
    case A::increaseZoom:
    case A::decreaseZoom:
        // Steps of one, held between 1 and maxZoom: decreasing a zoom of 1 gives stepped(1, -1, 1,
        // maxZoom) = 1, so it stays at 1.
        zoom = stepped(zoom.get(), action == A::increaseZoom ? 1 : -1, 1, maxZoom);
        break;
    case A::increaseSize:
    case A::decreaseSize:
        // Held between 1 and maxSizeLevel in the same way as the zoom.
        sizeLevel = stepped(sizeLevel.get(), action == A::increaseSize ? 1 : -1, 1, maxSizeLevel);
        break;
    case A::increaseShade:
    case A::decreaseShade:
        // A step of the shade always shows it.
        animated(1, [&] {
            // Steps of 0.1 held within 0 to 1.
            shade = stepped(shade.get(), action == A::increaseShade ? 0.1 : -0.1, 0, 1);
            hasShade = true;
        });
        break;
    case A::toggleShade:
        animated(1, [&] { hasShade = !hasShade.get(); });
        break;
    case A::toggleInfo:
        animated(1, [&] { isInfoVisible = !isInfoVisible.get(); });
        break;
    case A::togglePinning:
        isPinned = !isPinned.get();
        // Unpinned by key, the magnifier jumps to the point it magnifies.
        if (!isPinned.get())
            location = mouseLocation.get();
        break;
    case A::cycleShape:
        // Moves to the next shape in cycling order, animated at speed 2 rather than 1.
        animated(2, [&] { shape = next(shape.get()); });
        break;
    case A::copyColor: {
        // When no colour is known this gives nothing, and nothing is copied and no "Copied" notice
        // is shown.
        const auto current = knownColorOrNotice(color_.get(), "monocle-tool");
        if (!current)
            break;
        const QString text = "#" + hexString(*current);
        copyStringToPasteboard(text);
        Notifier::shared().show(3, Notifier::iconNotice("monocle-tool", "Copied " + text + " to Clipboard"));
        break;
    }
    default:
        break;
    }
    capture();
}

// Screen points grow upward. A move that would leave every screen is ignored.
void MonocleStore::moveMouse(double dx, double dy)
{
    // The step comes from the mouse move table. Only the point the store keeps is changed.
    const Point candidate{mouseLocation->x + dx, mouseLocation->y + dy};
    if (ScreenService::shared().screen(candidate))
        mouseLocation = candidate;
}

void MonocleStore::moveWindow(double dx, double dy)
{
    // This moves the magnifier's own location rather than the pointer's, and it is checked against
    // the screens in the same way.
    const Point candidate{location->x + dx, location->y + dy};
    if (ScreenService::shared().screen(candidate))
        location = candidate;
}

} // namespace solvandra
