#include "common/WindowPlacer.h"

#include "common/AttachedWindow.h"
#include "common/FloatingWindow.h"
#include "common/ToolTipWindow.h"
#include "base/Cancellable.h"
#include "platform/ScreenChanges.h"
#include "services/ScreenService.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace solvandra {

namespace {

// A window this placer put at a place of its choosing, with that place until the window system
// shows the window there (a window manager takes a new window over in steps, and until it is done
// the position reported for the window can be another: the corner of the screen, where it builds
// the frame around it), and the screen it was last seen on.
struct Placed {
    QPointer<FloatingWindow> window;
    std::optional<Point> unsettled;
    QString screen;
};

// In the order the windows were placed.
std::vector<Placed>& placedHere()
{
    static std::vector<Placed> windows;
    std::erase_if(windows, [](const Placed& placed) { return placed.window.isNull(); });
    return windows;
}

Placed* findPlaced(const FloatingWindow* window)
{
    auto& windows = placedHere();
    const auto found =
        std::find_if(windows.begin(), windows.end(), [window](const Placed& each) { return each.window == window; });
    return found == windows.end() ? nullptr : &*found;
}

// The screen holding most of a frame.
const ScreenInfo* screenOf(const std::vector<ScreenInfo>& screens, const Rect& frame)
{
    const ScreenInfo* best = nullptr;
    double bestArea = 0;
    for (const ScreenInfo& screen : screens) {
        const Rect overlap = screen.frame.intersection(frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    return best;
}

QString screenNameOf(const Rect& frame)
{
    const auto screens = Screens::list();
    const ScreenInfo* screen = screenOf(screens, frame);
    return screen ? screen->name : QString();
}

void notePlaced(FloatingWindow& window, Point origin)
{
    const QString screen = screenNameOf({origin, window.frame().size});
    if (Placed* placed = findPlaced(&window)) {
        placed->unsettled = origin;
        placed->screen = screen;
    } else {
        placedHere().push_back({&window, origin, screen});
    }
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
        if (frame.minX() <= s.minX() && frame.minY() <= s.minY() && frame.maxX() >= s.maxX()
            && frame.maxY() >= s.maxY())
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

struct Shown {
    FloatingWindow* window;
    std::vector<Rect> footprint;
};

// Our windows on screen that another window keeps clear of, but those given.
std::vector<Shown> shownWindows(const std::vector<const FloatingWindow*>& except)
{
    std::vector<Shown> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* other = dynamic_cast<FloatingWindow*>(widget);
        // Panels count with the window they travel with.
        if (!other || std::find(except.begin(), except.end(), other) != except.end() || !other->isVisible()
            || other->parentWindow() || dynamic_cast<AttachedWindow*>(other) || dynamic_cast<ToolTipWindow*>(other))
            continue;
        const Rect otherFrame = frameOf(*other);
        if (coversAScreen(otherFrame))
            continue;
        shown.push_back({other, footprintOf(otherFrame, *other)});
    }
    return shown;
}

std::vector<std::vector<Rect>> footprints(const std::vector<Shown>& shown)
{
    std::vector<std::vector<Rect>> result;
    result.reserve(shown.size());
    for (const Shown& each : shown)
        result.push_back(each.footprint);
    return result;
}

bool within(const std::vector<Rect>& footprint, const Rect& area)
{
    return std::all_of(footprint.begin(), footprint.end(), [&](const Rect& r) {
        return r.minX() >= area.minX() && r.maxX() <= area.maxX() && r.minY() >= area.minY() && r.maxY() <= area.maxY();
    });
}

void moveBy(FloatingWindow& window, const Rect& frame, Point offset)
{
    if (offset == Point{})
        return;
    const Point origin{frame.origin.x + offset.x, frame.origin.y + offset.y};
    window.setFrameOrigin(origin);
    notePlaced(window, origin);
}

// After a screen went: every window placed here that stood on it comes back onto a screen that is
// left, in the order the windows were placed, clear of the windows there (a window manager moves
// such windows onto the same spot, or leaves them where no screen shows them).
void keepApartOnTheScreensLeft()
{
    const auto screens = Screens::list();
    std::vector<FloatingWindow*> lost;
    for (const Placed& placed : placedHere()) {
        const bool gone =
            std::none_of(screens.begin(), screens.end(), [&](const ScreenInfo& s) { return s.name == placed.screen; });
        if (gone && placed.window->isVisible())
            lost.push_back(placed.window);
    }
    for (std::size_t i = 0; i < lost.size(); ++i) {
        FloatingWindow& window = *lost[i];
        // Those not yet brought back are not in the way.
        const std::vector<const FloatingWindow*> waiting(lost.begin() + static_cast<std::ptrdiff_t>(i), lost.end());
        const auto others = footprints(shownWindows(waiting));
        const Rect frame = frameOf(window);
        const auto area = WindowPlacer::areaOf(frame);
        if (!area)
            return;
        const auto footprint = footprintOf(frame, window);
        Point offset = WindowPlacement::place(footprint, *area, others);
        if (!within(footprint, *area)) {
            std::vector<Rect> obstacles;
            for (const auto& other : others)
                obstacles.insert(obstacles.end(), other.begin(), other.end());
            offset = WindowPlacement::nearestFreeOffset(footprint, *area, obstacles)
                         .value_or(WindowPlacement::leastOverlapOffset(footprint, *area, obstacles));
        }
        moveBy(window, frame, offset);
    }
    for (Placed& placed : placedHere())
        placed.screen = screenNameOf(frameOf(*placed.window));
}

void watchScreens()
{
    static Cancellable watching =
        ScreenChanges::shared().screenParametersChanged().sink([](const Void&) { keepApartOnTheScreensLeft(); });
}

} // namespace

std::optional<ScreenInfo> WindowPlacer::mainScreen() { return ScreenService::shared().mainScreen(); }

std::optional<Rect> WindowPlacer::areaOf(const Rect& frame)
{
    const auto screens = Screens::list();
    if (screens.empty())
        return std::nullopt;
    const ScreenInfo* screen = screenOf(screens, frame);
    return (screen ? screen->frame : screens.front().frame).standardized();
}

void WindowPlacer::centre(FloatingWindow& window)
{
    if (const auto screen = mainScreen()) {
        const Rect& s = screen->frame;
        const Size size = window.frame().size;
        window.setFrameOrigin({s.midX() - size.width / 2, s.midY() - size.height / 2});
    }
    place(window);
}

Point WindowPlacer::freePlaceOffset(const std::vector<Rect>& footprint)
{
    if (footprint.empty())
        return {};
    const auto area = areaOf(footprint.front());
    if (!area)
        return {};
    return WindowPlacement::place(footprint, *area, footprints(shownWindows({})));
}

void WindowPlacer::place(FloatingWindow& window, const std::vector<Rect>& panels)
{
    watchScreens();
    const Rect frame = window.frame();
    std::vector<Rect> footprint{frame};
    footprint.insert(footprint.end(), panels.begin(), panels.end());
    const auto area = areaOf(frame);
    const Point offset = area ? WindowPlacement::place(footprint, *area, footprints(shownWindows({&window}))) : Point{};
    notePlaced(window, frame.origin);
    moveBy(window, frame, offset);
}

} // namespace solvandra
