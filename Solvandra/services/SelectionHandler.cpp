/*
 * Tracks a dragged rectangle through a small state machine driven by update, and hashes the
 * rectangle together with its mode. The start point is read only on the first step, from none;
 * later steps use only the current point.
 */
#include "services/SelectionHandler.h"

#include <algorithm>

namespace solvandra {

void SelectionHandler::update(Point start, Point current)
{
    switch (mode) {
    case Mode::none:
        from = start;
        mode = Mode::select;
        to = current;
        break;
    case Mode::select:
        to = current;
        break;
    case Mode::move:
        // Both corners shift by the pointer's step since the last update: with from (10,10), to
        // (20,20) and current (25,18), from becomes (15,8).
        from = {from.x + current.x - to.x, from.y + current.y - to.y};
        to = current;
        break;
    }
}

Rect SelectionHandler::selectedRect() const
{
    const double x0 = std::min(from.x, to.x);
    const double y0 = std::min(from.y, to.y);
    // The +1 makes both corner cells inclusive: from (5,5) and to (2,8) give x 2 to 6 and y 5 to
    // 9, a 4 x 4 rectangle.
    const double x1 = std::max(from.x, to.x) + 1;
    const double y1 = std::max(from.y, to.y) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace solvandra

std::size_t
std::hash<solvandra::SelectionHandler>::operator()(const solvandra::SelectionHandler& selection) const noexcept
{
    // + 0.0 makes a negative zero positive, so equal selections hash alike.
    std::size_t seed = std::hash<int>{}(static_cast<int>(selection.mode));
    for (double v : {selection.from.x, selection.from.y, selection.to.x, selection.to.y})
        seed ^= std::hash<double>{}(v + 0.0) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}
