// The Monocle's keyboard actions and the tables that bind keys to them.
#include "tools/monocle/MonocleStore.h"

#include "common/EnumCycling.h"
#include "common/Notifier.h"
#include "services/ColorTexts.h"
#include "services/PasteboardCopy.h"
#include "services/ScreenService.h"

#include <algorithm>

namespace solvandra {

namespace {

const QString shortcutFile = QStringLiteral("monocle.shortcuts.json");

// Up to `highest`, then at least `lowest`, as the steps clamp.
double stepped(double value, double delta, double lowest, double highest)
{
    return std::max(std::min(value + delta, highest), lowest);
}

} // namespace

QString MonocleStore::description(ShortcutAction action)
{
    using A = ShortcutAction;
    switch (action) {
    case A::increaseZoom: return "Increase zoom";
    case A::decreaseZoom: return "Decrease zoom";
    case A::increaseSize: return "Increase size";
    case A::decreaseSize: return "Decrease size";
    case A::increaseShade: return "Increase shade";
    case A::decreaseShade: return "Decrease shade";
    case A::toggleShade: return "Toggle shade";
    case A::toggleInfo: return "Toggle info";
    case A::togglePinning: return "Toggle pinning";
    case A::cycleShape: return "Cycle between shapes";
    case A::copyColor: return "Copy color to Clipboard";
    case A::moveMouseLeftBy1: return "Move mouse left by 1px";
    case A::moveMouseLeftBy10: return "Move mouse left by 10px";
    case A::moveMouseRightBy1: return "Move mouse right by 1px";
    case A::moveMouseRightBy10: return "Move mouse right by 10px";
    case A::moveMouseUpBy1: return "Move mouse up by 1px";
    case A::moveMouseUpBy10: return "Move mouse up by 10px";
    case A::moveMouseDownBy1: return "Move mouse down by 1px";
    case A::moveMouseDownBy10: return "Move mouse down by 10px";
    case A::moveWindowLeftBy1: return "Move Window left by 1px";
    case A::moveWindowLeftBy10: return "Move Window left by 10px";
    case A::moveWindowRightBy1: return "Move Window right by 1px";
    case A::moveWindowRightBy10: return "Move Window right by 10px";
    case A::moveWindowUpBy1: return "Move Window up by 1px";
    case A::moveWindowUpBy10: return "Move Window up by 10px";
    case A::moveWindowDownBy1: return "Move Window down by 1px";
    case A::moveWindowDownBy10: return "Move Window down by 10px";
    }
    return {};
}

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
        return {A::moveMouseLeftBy1, A::moveMouseLeftBy10, A::moveMouseRightBy1, A::moveMouseRightBy10,
                A::moveMouseUpBy1,   A::moveMouseUpBy10,   A::moveMouseDownBy1,  A::moveMouseDownBy10};
    case Category::windowMovement:
        return {A::moveWindowLeftBy1, A::moveWindowLeftBy10, A::moveWindowRightBy1, A::moveWindowRightBy10,
                A::moveWindowUpBy1,   A::moveWindowUpBy10,   A::moveWindowDownBy1,  A::moveWindowDownBy10};
    }
    return {};
}

const ShortcutsHelper<MonocleStore::ShortcutAction>& MonocleStore::shortcuts()
{
    static const ShortcutsHelper<ShortcutAction> helper(shortcutFile);
    return helper;
}

template <class F>
void MonocleStore::animated(double speed, F&& change)
{
    // Nested only by mistake; the outer animation's speed comes back either way.
    const auto outer = std::exchange(animationSpeed_, speed);
    change();
    animationSpeed_ = outer;
}

void MonocleStore::handleShortcut(ShortcutAction action)
{
    using A = ShortcutAction;
    switch (action) {
    case A::increaseZoom:
    case A::decreaseZoom:
        zoom = stepped(zoom.get(), action == A::increaseZoom ? 1 : -1, 1, maxZoom);
        break;
    case A::increaseSize:
    case A::decreaseSize:
        sizeLevel = stepped(sizeLevel.get(), action == A::increaseSize ? 1 : -1, 1, maxSizeLevel);
        break;
    case A::increaseShade:
    case A::decreaseShade:
        // A step of the shade always shows it.
        animated(1, [&] {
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
        animated(2, [&] { shape = next(shape.get()); });
        break;
    case A::copyColor: {
        const QString text = "#" + hexString(color_.get());
        copyStringToPasteboard(text);
        Notifier::shared().show(3, Notifier::iconNotice("monocle-tool", "Copied " + text + " to Clipboard"));
        break;
    }
    case A::moveMouseLeftBy1: moveMouse(-1, 0); break;
    case A::moveMouseLeftBy10: moveMouse(-10, 0); break;
    case A::moveMouseRightBy1: moveMouse(1, 0); break;
    case A::moveMouseRightBy10: moveMouse(10, 0); break;
    case A::moveMouseUpBy1: moveMouse(0, 1); break;
    case A::moveMouseUpBy10: moveMouse(0, 10); break;
    case A::moveMouseDownBy1: moveMouse(0, -1); break;
    case A::moveMouseDownBy10: moveMouse(0, -10); break;
    case A::moveWindowLeftBy1: moveWindow(-1, 0); break;
    case A::moveWindowLeftBy10: moveWindow(-10, 0); break;
    case A::moveWindowRightBy1: moveWindow(1, 0); break;
    case A::moveWindowRightBy10: moveWindow(10, 0); break;
    case A::moveWindowUpBy1: moveWindow(0, 1); break;
    case A::moveWindowUpBy10: moveWindow(0, 10); break;
    case A::moveWindowDownBy1: moveWindow(0, -1); break;
    case A::moveWindowDownBy10: moveWindow(0, -10); break;
    }
    capture();
}

// Screen points grow upward. A move that would leave every screen is ignored.
void MonocleStore::moveMouse(double dx, double dy)
{
    const Point candidate{mouseLocation->x + dx, mouseLocation->y + dy};
    if (ScreenService::shared().screen(candidate))
        mouseLocation = candidate;
}

void MonocleStore::moveWindow(double dx, double dy)
{
    const Point candidate{location->x + dx, location->y + dy};
    if (ScreenService::shared().screen(candidate))
        location = candidate;
}

} // namespace solvandra
