#pragma once

#include "base/Geometry.h"

#include <vector>

namespace solvandra {

// The nine places around a target rectangle where an explaining box (a tooltip) can go. Used
// in view coordinates, where y grows downward: "top" is the side of smaller y.
enum class RectAnchor {
    leftCenter,
    topCenter,
    rightCenter,
    bottomCenter,
    center,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// The box's frame at an anchor, keeping the gap (horizontal, vertical) to the target's sides;
// the gap does not apply to center.
Rect frame(RectAnchor anchor, const Rect& target, Size box, Size gap);

// The centre of the first anchor's frame that lies wholly inside the bounds (edges may touch),
// or (0, 0) when none fits or the list is empty.
Point bestCenter(const Rect& target, Size box, Size gap, const std::vector<RectAnchor>& anchors, const Rect& bounds);

} // namespace solvandra
