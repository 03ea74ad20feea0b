#include "tools/ruler/RulerTool.h"

#include "common/WindowPlacer.h"
#include "base/Diagnostics.h"
#include "tools/ruler/RulerWindow.h"

#include <algorithm>

namespace solvandra {

namespace {

// The screen rectangle (y up) round the turned ruler in a window with this frame.
Rect rulerBounds(const RulerStore& store, const Rect& windowFrame)
{
    const double width = store.length + 2 * RulerStore::endInset;
    const double height = RulerStore::handleHeight + RulerStore::bodyHeight;
    const Point anchor = store.rotationAnchor();
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const Point corner : {Point{0, 0}, Point{width, 0}, Point{0, -height}, Point{width, -height}}) {
        const Point turned = store.rotation.apply(corner);
        const Point p{anchor.x + turned.x, anchor.y + turned.y};
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    // The window's own points grow downward from its top left corner.
    return {windowFrame.minX() + minX, windowFrame.maxY() - maxY, maxX - minX, maxY - minY};
}

} // namespace

RulerTool::~RulerTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList RulerTool::createWindows()
{
    auto window = RulerWindow::makeLinked(store);
    // The ruler opens clear of the windows already open, as they open clear of each other: over
    // a panel it would hide what the panel shows.
    const Point offset = WindowPlacer::freePlaceOffset({rulerBounds(*store, window->frame())});
    if (offset != Point{})
        store->location = Point{store->location->x + offset.x, store->location->y - offset.y};
    return {window};
}

} // namespace solvandra
