#pragma once

#include "base/Geometry.h"

#include <cstddef>
#include <functional>

namespace solvandra {

// One bounding-box measurement, in the overlay window's own points (origin at its top left,
// y down).
struct BoundingBoxInfo {
    Rect box; // the content box
    Rect container; // the window's bounds: (0, 0, width, height)

    // The same measurement when the boxes are equal; the container does not count.
    bool operator==(const BoundingBoxInfo& other) const { return box == other.box; }
};

} // namespace solvandra

template <> struct std::hash<solvandra::BoundingBoxInfo> {
    std::size_t operator()(const solvandra::BoundingBoxInfo& info) const noexcept
    {
        // + 0.0 turns a negative zero into a positive one, so equal boxes hash alike.
        std::size_t seed = 0;
        for (double v : {info.box.origin.x, info.box.origin.y, info.box.size.width, info.box.size.height})
            seed ^= std::hash<double>{}(v + 0.0) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
