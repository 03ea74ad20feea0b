#pragma once

#include "base/RawValue.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

// What the Crosshair measures. Stored by raw value; the case order is the cycling order.
enum class CrosshairMode {
    crosshair, // nothing: a crosshair through the pointer with its position
    distance, // the distances from the pointer to the nearest edges
    boundingBox, // the content bounds of a dragged rectangle
};

template <> struct RawValues<CrosshairMode> {
    static constexpr std::array<std::pair<CrosshairMode, std::string_view>, 3> table{{
        {CrosshairMode::crosshair, "crosshair"},
        {CrosshairMode::distance, "distance"},
        {CrosshairMode::boundingBox, "boundingBox"},
    }};
};

// "Crosshair", "Distance", "Bounding Box".
QString title(CrosshairMode mode);

} // namespace solvandra
