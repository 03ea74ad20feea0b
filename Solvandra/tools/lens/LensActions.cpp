// The Lens's actions: what each of the 45 does to the store and its window, and how they are
// named, grouped and bound to keys.
#include "tools/lens/LensStore.h"

#include "SolvandraTool/KnownColor.h"
#include "common/EnumCycling.h"
#include "common/SwatchNotice.h"
#include "platform/PointerSource.h"
#include "services/PasteboardCopy.h"

#include <algorithm>

namespace solvandra {

namespace {

using Action = LensStore::ShortcutAction;

// Shows a "lens-tool" notice that pairs a switch's title with ON or OFF for its new state.
void showSwitch(const QString& title, bool on)
{
    Notifier::shared().show(3, Notifier::iconNotice("lens-tool", Notifier::labelledValue(title, on ? "ON" : "OFF")));
}

// Like showSwitch, but pairs the title with a value's text, such as a format's description.
void showSetting(const QString& title, const QString& value)
{
    Notifier::shared().show(3, Notifier::iconNotice("lens-tool", Notifier::labelledValue(title, value)));
}

} // namespace

// The helper is a function-local static, so it is built once, on the first call.
const ShortcutsHelper<Action>& LensStore::shortcuts()
{
    // Read once for the process and shared by every Lens and the shortcut viewer.
    static const ShortcutsHelper<Action> helper("lens.shortcuts.json");
    return helper;
}

// The frozen gate has the centre moves plus the four zoom steps. While frozen, handleShortcut
// drops them before any other handling, so the frozen picture's centre and zoom stay as they were.
const std::vector<Action>& LensStore::actionsIgnoredWhenFrozen()
{
    // Built once in an immediately invoked lambda, so every call returns the same list.
    static const std::vector<Action> actions = [] {
        auto list = centerMoves.actions();
        list.insert(
            list.end(),
            {Action::increaseZoomBy1, Action::increaseZoomBy10, Action::decreaseZoomBy1, Action::decreaseZoomBy10});
        return list;
    }();
    return actions;
}

// The two move groups are asked first because they supply their own descriptions. Any action that
// is in neither group and not named in the switch gets an empty string.
QString LensStore::description(Action action)
{
    if (windowMoves.contains(action))
        return windowMoves.description(action);
    if (centerMoves.contains(action))
        return centerMoves.description(action);
    switch (action) {
    case Action::togglePixelGrid:
        return "Toggle Pixel Grid";
    case Action::toggleCrosshairs:
        return "Toggle Crosshairs";
    case Action::toggleFrozenFrame:
        return "Toggle Frozen Frame";
    case Action::toggleTrackMouse:
        return "Toggle Mouse Lock";
    case Action::togglePixelSelection:
        return "Toggle Pixel Selection";
    case Action::toggleRetinaPixels:
        return "Toggle Retina Pixels";
    case Action::cycleOverlay:
        return "Cycle Overlay";
    case Action::cycleColorFormat:
        return "Cycle Color Format";
    case Action::cycleVisionSimulation:
        return "Cycle Vision Simulation";
    case Action::cycleColorSpace:
        return "Cycle Color Space";
    case Action::addColor:
        return "Add Color";
    case Action::setBackgroundColor:
        return "Set Background Color";
    case Action::toggleContrastChecker:
        return "Toggle Contrast checker";
    case Action::removeSelectedColors:
        return "Remove Selected Colors";
    case Action::autoPalette:
        return "Auto Palette";
    case Action::copyColorToClipboard:
        return "Copy Color to Clipboard";
    case Action::copySnapshotToClipboard:
        return "Copy Snapshot to Clipboard";
    case Action::increaseWindowWidthBy1:
        return "Increase window width by 1px";
    case Action::increaseWindowWidthBy10:
        return "Increase window width by 10px";
    case Action::increaseWindowHeightBy1:
        return "Increase window height by 1px";
    case Action::increaseWindowHeightBy10:
        return "Increase window height by 10px";
    case Action::decreaseWindowWidthBy1:
        return "Decrease window width by 1px";
    case Action::decreaseWindowWidthBy10:
        return "Decrease window width by 10px";
    case Action::decreaseWindowHeightBy1:
        return "Decrease window height by 1px";
    case Action::decreaseWindowHeightBy10:
        return "Decrease window height by 10px";
    case Action::increaseZoomBy1:
        return "Increase window zoom by 1";
    case Action::increaseZoomBy10:
        return "Increase window zoom by 10";
    case Action::decreaseZoomBy1:
        return "Decrease window zoom by 1";
    case Action::decreaseZoomBy10:
        return "Decrease window zoom by 10";
    // Actions handled by the groups above, and any others not listed, fall through to the empty
    // string.
    default:
        break;
    }
    return {};
}

// Every Category value has a case. The empty string after the switch is only reached for a value
// outside the enum.
QString LensStore::title(Category category)
{
    switch (category) {
    case Category::colorManagement:
        return "Color Management";
    case Category::copyingToClipboard:
        return "Copying to Clipboard";
    case Category::zooming:
        return "Zooming";
    case Category::displayBehavior:
        return "Display Behavior";
    case Category::pixelMovement:
        return "Pixel Movement";
    case Category::windowMovement:
        return "Window Movement";
    case Category::windowSizing:
        return "Window Sizing";
    }
    return {};
}

// Each category's actions in the order given here. The pixel and window movement lists come from
// their move groups, so they follow those groups' own order.
std::vector<Action> LensStore::actions(Category category)
{
    switch (category) {
    case Category::colorManagement:
        return {Action::addColor,
                Action::setBackgroundColor,
                Action::toggleContrastChecker,
                Action::removeSelectedColors,
                Action::autoPalette,
                Action::cycleVisionSimulation,
                Action::cycleColorFormat,
                Action::cycleColorSpace};
    case Category::copyingToClipboard:
        return {Action::copyColorToClipboard, Action::copySnapshotToClipboard};
    case Category::zooming:
        return {Action::increaseZoomBy1, Action::increaseZoomBy10, Action::decreaseZoomBy1, Action::decreaseZoomBy10};
    case Category::displayBehavior:
        return {Action::toggleTrackMouse, Action::togglePixelSelection, Action::togglePixelGrid,
                Action::toggleCrosshairs, Action::toggleFrozenFrame,    Action::toggleRetinaPixels,
                Action::cycleOverlay};
    case Category::pixelMovement:
        return centerMoves.actions();
    case Category::windowMovement:
        return windowMoves.actions();
    case Category::windowSizing:
        return {Action::increaseWindowWidthBy1,   Action::increaseWindowWidthBy10, Action::increaseWindowHeightBy1,
                Action::increaseWindowHeightBy10, Action::decreaseWindowWidthBy1,  Action::decreaseWindowWidthBy10,
                Action::decreaseWindowHeightBy1,  Action::decreaseWindowHeightBy10};
    }
    return {};
}

// The notice's swatch is outlined in the control style. The text is shown exactly as it was
// copied.
NoticeContent LensStore::colorCopiedNotice(const Color& color, const QString& text)
{
    return Notifier::iconNotice("lens-tool",
                                swatchMessage(color, text, "Color copied to Clipboard", SwatchOutline::control));
}

// Order matters here. The frozen gate runs first, then the two move groups, and then the switch.
// For example, while frozen, increaseZoomBy10 returns at the gate, but toggleFrozenFrame still
// reaches its case.
void LensStore::handleShortcut(Action action)
{
    const auto& frozenGate = actionsIgnoredWhenFrozen();
    if (isFrozen.get() && std::find(frozenGate.begin(), frozenGate.end(), action) != frozenGate.end())
        return;

    // The lens window's place: its bottom-left corner moves, y up; never kept on a screen.
    if (windowMoves.contains(action)) {
        // Each window move is a fixed (dx, dy) pair from its group. It goes straight to
        // moveWindow, and nothing after it runs.
        const auto [dx, dy] = windowMoves.offset(action);
        return moveWindow(dx, dy);
    }
    // The centre, in screen points; the mouse takes it back while tracking.
    if (centerMoves.contains(action)) {
        const auto [dx, dy] = centerMoves.offset(action);
        // The offset is added to the stored centre, not to the mouse position. For example, a
        // centre of (100, 40) with an offset of (1, 0) becomes (101, 40).
        return setLocation({location_->x + dx, location_->y + dy});
    }
    switch (action) {
    // Switches with a notice of their new state.
    case Action::togglePixelGrid:
        hasPixelGrid = !hasPixelGrid.get();
        showSwitch("Pixel Grid is", hasPixelGrid.get());
        break;
    case Action::toggleCrosshairs:
        hasCrosshair = !hasCrosshair.get();
        showSwitch("Crosshair is", hasCrosshair.get());
        break;
    case Action::toggleFrozenFrame:
        toggleFrozenFrame();
        showSwitch("Frozen frame is", isFrozen.get());
        break;
    case Action::toggleTrackMouse:
        toggleTrackMouse();
        showSwitch("Mouse Tracking is", trackMouse.get());
        break;
    case Action::togglePixelSelection:
        isSelectingPixels = !isSelectingPixels.get();
        showSwitch("Pixel Selection is", isSelectingPixels.get());
        break;
    case Action::toggleRetinaPixels:
        showAsRetinaPixels = !showAsRetinaPixels.get();
        showSwitch("Retina Pixels is", showAsRetinaPixels.get());
        break;
    case Action::toggleContrastChecker:
        hasContrastChecker = !hasContrastChecker.get();
        // The contrast checker is toggled silently, with no notice.
        break;

    // Cycles, with a notice of the new value except for the overlay.
    case Action::cycleOverlay:
        // Each cycle steps its setting to the enum's next value through next() and stores it back.
        overlayType = next(overlayType.get());
        break;
    case Action::cycleColorFormat:
        colorFormat = next(colorFormat.get());
        showSetting("Color Format set to", solvandra::description(colorFormat.get()));
        break;
    case Action::cycleVisionSimulation:
        visionType = next(visionType.get());
        showSetting("Vision Simulation set to", solvandra::description(visionType.get()));
        break;
    case Action::cycleColorSpace:
        colorSpace = next(colorSpace.get());
        showSetting("Color Space set to", solvandra::description(colorSpace.get()));
        break;

    // Colours and palettes.
    case Action::addColor: {
        // The color-based actions all first pass the current color through knownColorOrNotice.
        // When that yields no color, the case does nothing more.
        const auto current = knownColorOrNotice(color_.get(), "lens-tool");
        if (!current)
            break;
        // The announcement goes out before the palette changes. Views that refresh on the pass
        // after an objectWillChange then read the palette with the colour already added.
        objectWillChange.send(Void{});
        addColorToSelectedPalette(*current);
        break;
    }
    case Action::setBackgroundColor: {
        const auto current = knownColorOrNotice(color_.get(), "lens-tool");
        if (!current)
            break;
        // The checker is switched on as well, so the new background is shown at once in the
        // contrast row and the current-colour square.
        hasContrastChecker = true;
        backgroundColor = *current;
        break;
    }
    case Action::removeSelectedColors:
        // As with adding a colour, the change is announced before removeSelectedColors alters the
        // palette.
        objectWillChange.send(Void{});
        removeSelectedColors();
        break;
    case Action::autoPalette:
        // Starts the automatic palette's extraction. The current-colour square shows its spinner
        // while this is busy.
        createAutoPalette();
        break;

    // Copies.
    case Action::copyColorToClipboard: {
        const auto current = knownColorOrNotice(color_.get(), "lens-tool");
        if (!current)
            break;
        // The text uses the current colour format. The same string goes to the pasteboard and into
        // the notice.
        const QString text = string(colorFormat.get(), *current);
        copyStringToPasteboard(text);
        Notifier::shared().show(3, colorCopiedNotice(*current, text));
        break;
    }
    case Action::copySnapshotToClipboard: {
        // When there is no snapshot image, nothing is copied and no notice is shown.
        const auto snapshot = snapshotImage();
        if (!snapshot)
            break;
        copyImageToPasteboard(*snapshot);
        Notifier::shared().show(3, Notifier::snapshotNotice("lens-tool", *snapshot));
        break;
    }

    // The lens window's size, its bottom-left corner staying.
    case Action::increaseWindowWidthBy1:
        // Width and height change one at a time by ±1 or ±10. resizeWindowBy keeps each side at or
        // above the window's minimum size.
        resizeWindowBy(1, 0);
        break;
    case Action::increaseWindowWidthBy10:
        resizeWindowBy(10, 0);
        break;
    case Action::increaseWindowHeightBy1:
        resizeWindowBy(0, 1);
        break;
    case Action::increaseWindowHeightBy10:
        resizeWindowBy(0, 10);
        break;
    case Action::decreaseWindowWidthBy1:
        resizeWindowBy(-1, 0);
        break;
    case Action::decreaseWindowWidthBy10:
        resizeWindowBy(-10, 0);
        break;
    case Action::decreaseWindowHeightBy1:
        resizeWindowBy(0, -1);
        break;
    case Action::decreaseWindowHeightBy10:
        resizeWindowBy(0, -10);
        break;

    // Zoom steps go through stepZoom, which clamps them. The frozen gate has already dropped them
    // while frozen.
    case Action::increaseZoomBy1:
        stepZoom(1);
        break;
    case Action::increaseZoomBy10:
        stepZoom(10);
        break;
    case Action::decreaseZoomBy1:
        stepZoom(-1);
        break;
    case Action::decreaseZoomBy10:
        stepZoom(-10);
        break;
    default:
        break;
    }
}

// Unfreezing moves the centre to the mouse, whether or not tracking is on, so the Lens picks up
// again at the pointer rather than at the frozen spot.
void LensStore::toggleFrozenFrame()
{
    isFrozen = !isFrozen.get();
    if (!isFrozen.get())
        setLocation(PointerSource::shared().mouseLocation());
}

// The centre only jumps to the mouse when tracking is turned on and the frame is not frozen.
// Turning tracking off, or turning it on while frozen, leaves the centre where it is.
void LensStore::toggleTrackMouse()
{
    trackMouse = !trackMouse.get();
    if (trackMouse.get() && !isFrozen.get())
        setLocation(PointerSource::shared().mouseLocation());
}

// Does nothing when the lens window no longer exists. Otherwise the frame is shifted by (dx, dy)
// and its size is kept.
void LensStore::moveWindow(double dx, double dy)
{
    if (const auto lens = window.lock())
        lens->setFrame(lens->frame().offsetBy(dx, dy), true);
}

// Does nothing without a live lens window. The frame's origin is kept and each new side is clamped
// to minSize. For example, a width of 105 with a 100 minimum and a step of -10 gives max(95, 100)
// = 100.
void LensStore::resizeWindowBy(double dw, double dh)
{
    const auto lens = window.lock();
    if (!lens)
        return;
    const Rect frame = lens->frame();
    const Size minimum = lens->minSize();
    // Width and height are clamped on their own, so one side can stop at its minimum while the
    // other still changes.
    const Size grown{std::max(frame.size.width + dw, minimum.width), std::max(frame.size.height + dh, minimum.height)};
    lens->setFrame(Rect(frame.origin, grown), true);
}

// Clamped to the range from 1 to maximumZoom. For example, 3.5 with -10 gives max(-6.5, 1) = 1,
// and 2.5 with +1 gives 3.5.
void LensStore::stepZoom(double delta)
{
    // Not rounded: a fractional zoom from the slider stays fractional. Assigned even when it
    // does not change, which captures once more.
    zoom = std::min(std::max(zoom.get() + delta, 1.0), maximumZoom);
}

} // namespace solvandra
