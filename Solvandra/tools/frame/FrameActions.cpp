// The Frame's keyboard actions and the keyboard resize.
#include "tools/frame/FrameStore.h"

#include "common/EnumCycling.h"
#include "common/Notifier.h"

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

using A = FrameStore::ShortcutAction;

// A count one step on, never below 1 (a count that is no number becomes 1).
double steppedCount(double value, double delta)
{
    // A NaN result fails the comparison and also gives 1; for example, 1 stepped by -1 gives 0 and
    // so becomes 1, while 3 stepped by 1 gives 4.
    const double result = value + delta;
    return result >= 1 ? result : 1;
}

} // namespace

const ShortcutsHelper<FrameStore::ShortcutAction>& FrameStore::shortcuts()
{
    // The table is built from the named file on the first call, as a function-local static, and is
    // shared by every later call.
    static const ShortcutsHelper<ShortcutAction> table("frame.shortcuts.json");
    return table;
}

QString FrameStore::description(ShortcutAction action)
{
    // Movement actions are described by moves and all others by the switch; an action in neither
    // gives an empty string.
    if (moves.contains(action))
        return moves.description(action);
    switch (action) {
    case A::toggleThickBorder:
        return "Toggle Thick border";
    case A::toggleInfo:
        return "Toggle Info";
    case A::cycleMode:
        return "Cycle between grid modes";
    case A::cycleGoldenGridCorner:
        return "Cycle Golden grid corner";
    case A::flipFrame:
        return "Flip frame dimensions";
    case A::copySnapshotToClipboard:
        return "Copy snapshot to Clipboard";
    case A::copySnapshotWithGridToClipboard:
        return "Copy snapshot with Grid to Clipboard";
    case A::saveSnapshotToFile:
        return "Save snapshot to File";
    case A::saveSnapshotWithGridToFile:
        return "Save snapshot with Grid to File";
    case A::increaseColumnsBy1:
        return "Increase columns by 1px / Increase Golden Grid divisions by 1";
    case A::increaseRowsBy1:
        return "Increase rows by 1px";
    case A::decreaseColumnsBy1:
        return "Decrease columns by 1px / Decrease Golden Grid divisions by 1";
    case A::decreaseRowsBy1:
        return "Decrease rows by 1px";
    case A::increaseGutterBy1:
        return "Increase gutter by 1px";
    case A::decreaseGutterBy1:
        return "Decrease gutter by 1px";
    case A::increaseWidthBy1:
        return "Increase width by 1px";
    case A::increaseWidthBy10:
        return "Increase width by 10px";
    case A::increaseHeightBy1:
        return "Increase height by 1px";
    case A::increaseHeightBy10:
        return "Increase height by 10px";
    case A::decreaseWidthBy1:
        return "Decrease width by 1px";
    case A::decreaseWidthBy10:
        return "Decrease width by 10px";
    case A::decreaseHeightBy1:
        return "Decrease height by 1px";
    case A::decreaseHeightBy10:
        return "Decrease height by 10px";
    default:
        break;
    }
    return {};
}

std::vector<FrameStore::ShortcutAction> FrameStore::actions(Category category)
{
    // Each category returns a fixed list, except window movement, which takes its list from moves
    // so that it matches moves' descriptions and offsets.
    switch (category) {
    case Category::gridControl:
        return {A::cycleGoldenGridCorner, A::increaseColumnsBy1, A::decreaseColumnsBy1, A::increaseRowsBy1,
                A::decreaseRowsBy1,       A::increaseGutterBy1,  A::decreaseGutterBy1};
    case Category::displayBehavior:
        return {A::cycleMode, A::toggleInfo, A::toggleThickBorder, A::flipFrame};
    case Category::copyingSnapshot:
        return {A::copySnapshotToClipboard, A::copySnapshotWithGridToClipboard, A::saveSnapshotToFile,
                A::saveSnapshotWithGridToFile};
    case Category::windowMovement:
        return moves.actions();
    case Category::windowSizing:
        return {A::increaseWidthBy1, A::increaseWidthBy10, A::increaseHeightBy1, A::increaseHeightBy10,
                A::decreaseWidthBy1, A::decreaseWidthBy10, A::decreaseHeightBy1, A::decreaseHeightBy10};
    }
    return {};
}

void FrameStore::handleShortcut(ShortcutAction action)
{
    // A recording keeps the frame as it started: no key changes it meanwhile.
    if (ScreenRecorder::shared().isRecording)
        return;
    // Movement keys are handled before the switch and return at once with the window moved by that
    // action's offset.
    if (moves.contains(action)) {
        const auto [dx, dy] = moves.offset(action);
        return moveWindow(dx, dy);
    }
    // In golden grid mode the column keys step the golden divisions instead of the columns; the
    // row and gutter keys act the same in both modes.
    const bool golden = mode.get() == FrameMode::goldenGrid;
    switch (action) {
    case A::toggleThickBorder:
        hasThickBorder = !hasThickBorder.get();
        break;
    case A::toggleInfo:
        hasOverlay = !hasOverlay.get();
        break;
    case A::cycleMode: {
        // The following mode is stored first and then announced in a notice that carries its
        // title.
        const FrameMode following = next(mode.get());
        mode = following;
        Notifier::shared().show(
            3, Notifier::iconNotice("frame-tool", Notifier::labelledValue("Mode set to", title(following))));
        break;
    }
    case A::cycleGoldenGridCorner:
        goldenGridCorner = next(goldenGridCorner.get());
        break;
    case A::flipFrame:
        flipFrame();
        break;
    case A::copySnapshotToClipboard:
        // The first argument chooses saving to a file over the clipboard, and the second chooses
        // including the grid, as the four snapshot cases show.
        takeSnapshot(false, false);
        break;
    case A::copySnapshotWithGridToClipboard:
        takeSnapshot(false, true);
        break;
    case A::saveSnapshotToFile:
        takeSnapshot(true, false);
        break;
    case A::saveSnapshotWithGridToFile:
        takeSnapshot(true, true);
        break;
    case A::increaseColumnsBy1:
        if (golden)
            goldenDivisions = steppedCount(goldenDivisions, 1);
        else
            columns = steppedCount(columns, 1);
        break;
    case A::decreaseColumnsBy1:
        if (golden)
            goldenDivisions = steppedCount(goldenDivisions, -1);
        else
            columns = steppedCount(columns, -1);
        break;
    case A::increaseRowsBy1:
        rows = steppedCount(rows, 1);
        break;
    case A::decreaseRowsBy1:
        rows = steppedCount(rows, -1);
        break;
    case A::increaseGutterBy1:
    case A::decreaseGutterBy1: {
        // The gutter's floor is 0, not 1 as for counts: a gutter of 0 decreased by 1 gives -1,
        // which is stored as 0.
        const double result = gutter.get() + (action == A::increaseGutterBy1 ? 1 : -1);
        gutter = result >= 0 ? result : 0; // below 0, or no number: 0
        break;
    }
    case A::increaseWidthBy1:
        resizeWindow(1, 0);
        break;
    case A::increaseWidthBy10:
        resizeWindow(10, 0);
        break;
    case A::increaseHeightBy1:
        resizeWindow(0, 1);
        break;
    case A::increaseHeightBy10:
        resizeWindow(0, 10);
        break;
    case A::decreaseWidthBy1:
        resizeWindow(-1, 0);
        break;
    case A::decreaseWidthBy10:
        resizeWindow(-10, 0);
        break;
    case A::decreaseHeightBy1:
        resizeWindow(0, -1);
        break;
    case A::decreaseHeightBy10:
        resizeWindow(0, -10);
        break;
    default:
        break;
    }
}

void FrameStore::flipFrame()
{
    // The window is held weakly; when it is gone, flipping, moving and resizing all do nothing.
    auto handle = window.lock();
    if (!handle)
        return;
    const Rect current = handle->windowFrame();
    // The origin stays and the sides swap, so a 300 × 200 frame becomes 200 × 300.
    const Rect flipped(current.origin, Size{current.height(), current.width()});
    handle->setWindowFrame(flipped, true);
    // The golden aspect is reapplied along the new longer side: horizontal when the frame is wider
    // than it is tall, and vertical otherwise, including for a square.
    if (mode.get() == FrameMode::goldenGrid)
        applyGoldenAspect(*handle, flipped.width() > flipped.height() ? Axis::horizontal : Axis::vertical, true);
}

void FrameStore::moveWindow(double dx, double dy)
{
    // A move is no resize: the store's frame keeps its old origin.
    if (auto handle = window.lock())
        handle->setWindowFrame(handle->windowFrame().offsetBy(dx, dy), false);
}

void FrameStore::resizeWindow(double byWidth, double byHeight)
{
    auto handle = window.lock();
    if (!handle)
        return;
    const Rect current = handle->windowFrame();
    // Each side is clamped to minimumFrameSize before any golden-grid adjustment.
    const double width = std::max(current.width() + byWidth, minimumFrameSize.width);
    const double height = std::max(current.height() + byHeight, minimumFrameSize.height);
    Size size{width, height};
    if (mode.get() == FrameMode::goldenGrid) {
        // The window's own ratio; before one is set, the frame's present proportions.
        const auto ratio = handle->aspectRatio();
        // The window's ratio is used when it has a positive height; otherwise the current width
        // over the height, with the height floored at 1 so a zero height cannot divide.
        double r = ratio && ratio->height > 0 ? ratio->width / ratio->height
                                              : current.width() / std::max(current.height(), 1.0);
        // A ratio that is zero, negative, NaN or infinite falls back to the golden ratio.
        if (!(r > 0) || !std::isfinite(r))
            r = goldenRatio;
        // The side derived from the ratio is not raised to the minimum.
        size = byHeight != 0 ? Size{r * height, height} : Size{width, width / r};
    }
    // With r = 1.5, a height step to 201 gives a width of 301.5, and a width step to 301 gives a
    // height of about 200.67.
    handle->setWindowFrame(Rect(current.origin, size), false);
}

} // namespace solvandra
