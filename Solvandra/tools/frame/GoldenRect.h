#pragma once

#include "base/Geometry.h"
#include "tools/frame/CornerType.h"

namespace solvandra {

// One step of the golden subdivision: a rectangle (view coordinates, y down), the corner it
// starts from, and the square of side `radius` (0.618 of the long side) cut off on its heavy side.
struct GoldenRect {
    enum class HeavySide { left, right, top, bottom };

    static constexpr double goldenSection = 0.6180339887498547;

    Rect frame;
    CornerType corner = CornerType::topLeft;
    double radius = 0;
    HeavySide heavySide = HeavySide::left;
    bool isHorizontal = true; // at least as wide as high

    GoldenRect(const Rect& frame, CornerType corner);

    // Steps compare by their square alone.
    bool operator==(const GoldenRect& other) const
    {
        return radius == other.radius && isHorizontal == other.isHorizontal && heavySide == other.heavySide;
    }
};

} // namespace solvandra
