#pragma once

#include "base/Geometry.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace solvandra {

// One distance measurement: the pixel runs from a pivot to the nearest colour edges. Points and
// rectangles are in the overlay window's own points (origin at its top left, y down); one
// captured pixel is one point.
struct DistanceInfo {
    Point pivot; // the measured point
    Rect container; // the window's bounds: (0, 0, width, height)
    int left = 0;
    int right = 0;
    int up = 0;
    int down = 0;

    // Half the length of the end caps, which are 2 x 3 + 1 = 7 points long.
    static constexpr double capLength = 3;

    int width() const; // left + right + 1, at least 1
    int height() const; // up + down + 1, at least 1
    // "121 x 33 px"
    QString sizeText() const;

    // The rectangles that draw the measurement: each list starts with its line, followed by the
    // two caps that close the other line when that line is longer than a cap.
    struct LineRects {
        std::vector<Rect> horizontal;
        std::vector<Rect> vertical;
    };
    LineRects lineRects() const;

    // The same measurement when taken at the same point; distances and container do not count.
    bool operator==(const DistanceInfo& other) const { return pivot == other.pivot; }
};

} // namespace solvandra

template <> struct std::hash<solvandra::DistanceInfo> {
    std::size_t operator()(const solvandra::DistanceInfo& info) const noexcept;
};
