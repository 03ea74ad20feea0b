/*
 * Places a box of a given size around a target rectangle at one of nine anchors, then picks the
 * first anchor in the caller's order whose frame fits the bounds.
 */
#include "services/RectAnchor.h"

namespace solvandra {

Rect frame(RectAnchor anchor, const Rect& target, Size box, Size gap)
{
    // Negative box sizes are taken by magnitude, so the frame's width and height are never
    // negative.
    const double hw = std::abs(box.width) / 2;
    const double hh = std::abs(box.height) / 2;
    // Each side's centre lies half a box plus the gap beyond the target, so the box's near edge is
    // exactly the gap away. For example, with target minX 100, gap 4 and box width 20, the centre
    // x is 86 and the frame spans 76 to 96.
    const double left = target.minX() - gap.width - hw;
    const double right = target.maxX() + gap.width + hw;
    const double top = target.minY() - gap.height - hh;
    const double bottom = target.maxY() + gap.height + hh;
    Point c{target.midX(), target.midY()};
    switch (anchor) {
    case RectAnchor::leftCenter:
        c.x = left;
        break;
    case RectAnchor::topCenter:
        c.y = top;
        break;
    case RectAnchor::rightCenter:
        c.x = right;
        break;
    case RectAnchor::bottomCenter:
        c.y = bottom;
        break;
    case RectAnchor::center:
        break;
    case RectAnchor::topLeft:
        c = {left, top};
        break;
    case RectAnchor::topRight:
        c = {right, top};
        break;
    case RectAnchor::bottomLeft:
        c = {left, bottom};
        break;
    case RectAnchor::bottomRight:
        c = {right, bottom};
        break;
    }
    return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Point bestCenter(const Rect& target, Size box, Size gap, const std::vector<RectAnchor>& anchors, const Rect& bounds)
{
    for (RectAnchor anchor : anchors) {
        const Rect f = frame(anchor, target, box, gap);
        if (bounds.minX() <= f.minX() && f.maxX() <= bounds.maxX() && bounds.minY() <= f.minY()
            && f.maxY() <= bounds.maxY())
            return {f.midX(), f.midY()};
    }
    return {0, 0};
}

} // namespace solvandra
