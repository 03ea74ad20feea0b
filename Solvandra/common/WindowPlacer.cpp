#include "common/WindowPlacer.h"

#include "common/AttachedWindow.h"
#include "common/FloatingWindow.h"
#include "common/ToolTipWindow.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace solvandra {

namespace {

// A window this placer put at a place of its choosing (another may move it), with that place
// until the window system shows the window there. A window manager takes a new window over in
// steps, and until it is done the position reported for the window can be another (the corner of
// the screen, where it builds the frame around it).
struct Placed {
    QPointer<FloatingWindow> window;
    std::optional<Point> unsettled;
};

std::vector<Placed>& placedHere()
{
    static std::vector<Placed> windows;
    std::erase_if(windows, [](const Placed& placed) { return placed.window.isNull(); });
    return windows;
}

Placed* findPlaced(const FloatingWindow* window)
{
    auto& windows = placedHere();
    const auto found = std::find_if(windows.begin(), windows.end(), [window](const Placed& each) { return each.window == window; });
    return found == windows.end() ? nullptr : &*found;
}

void notePlaced(FloatingWindow& window, Point origin)
{
    if (Placed* placed = findPlaced(&window))
        placed->unsettled = origin;
    else
        placedHere().push_back({&window, origin});
}

// Where a window is: the place it was given until the window system shows it there.
Rect frameOf(FloatingWindow& window)
{
    const Rect reported = window.frame();
    Placed* placed = findPlaced(&window);
    if (!placed || !placed->unsettled)
        return reported;
    const bool shown = window.windowHandle() && window.windowHandle()->isExposed();
    if (shown && reported.origin == *placed->unsettled) {
        placed->unsettled.reset();
        return reported;
    }
    return {*placed->unsettled, reported.size};
}

bool coversAScreen(const Rect& frame)
{
    for (const ScreenInfo& screen : Screens::list()) {
        const Rect s = screen.frame.standardized();
        if (frame.minX() <= s.minX() && frame.minY() <= s.minY() && frame.maxX() >= s.maxX() && frame.maxY() >= s.maxY())
            return true;
    }
    return false;
}

// The window and its shown panels, each where the window places it.
std::vector<Rect> footprintOf(const Rect& frame, const FloatingWindow& window)
{
    std::vector<Rect> rects{frame};
    for (const FloatingWindow* child : window.childWindows()) {
        if (!child->isVisible())
            continue;
        const auto* panel = dynamic_cast<const AttachedWindow*>(child);
        rects.push_back(panel ? panel->frameBeside(frame) : child->frame());
    }
    return rects;
}

} // namespace

std::optional<Rect> WindowPlacer::areaOf(const Rect& frame)
{
    const auto screens = Screens::list();
    if (screens.empty())
        return std::nullopt;
    Rect best = screens.front().frame;
    double bestArea = 0;
    for (const ScreenInfo& screen : screens) {
        const Rect overlap = screen.frame.intersection(frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen.frame;
        }
    }
    return best.standardized();
}

void WindowPlacer::place(FloatingWindow& window, const std::vector<Rect>& panels)
{
    const Rect frame = window.frame();
    notePlaced(window, frame.origin);
    const auto area = areaOf(frame);
    if (!area)
        return;

    std::vector<FloatingWindow*> others;
    std::vector<Rect> otherFrames;
    std::vector<WindowPlacement::Shown> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* other = dynamic_cast<FloatingWindow*>(widget);
        // Panels count with the window they travel with.
        if (!other || other == &window || !other->isVisible() || other->parentWindow()
            || dynamic_cast<AttachedWindow*>(other) || dynamic_cast<ToolTipWindow*>(other))
            continue;
        const Rect otherFrame = frameOf(*other);
        const auto otherArea = areaOf(otherFrame);
        if (!otherArea || coversAScreen(otherFrame))
            continue;
        others.push_back(other);
        otherFrames.push_back(otherFrame);
        shown.push_back({footprintOf(otherFrame, *other), *otherArea, findPlaced(other) != nullptr});
    }

    std::vector<Rect> footprint{frame};
    footprint.insert(footprint.end(), panels.begin(), panels.end());
    const auto result = WindowPlacement::place(footprint, *area, shown);
    if (result.offset != Point{}) {
        const Point origin{frame.origin.x + result.offset.x, frame.origin.y + result.offset.y};
        window.setFrameOrigin(origin);
        notePlaced(window, origin);
    }
    for (const auto& move : result.moves) {
        const Point& from = otherFrames[move.index].origin;
        const Point origin{from.x + move.offset.x, from.y + move.offset.y};
        others[move.index]->setFrameOrigin(origin);
        notePlaced(*others[move.index], origin);
    }
}

} // namespace solvandra
