#pragma once

#include "tools/ruler/RulerStore.h"

#include <QPainterPath>

class QPainter;

namespace solvandra {

struct BaseColorTheme;

// A caliper jaw above one end of the scale: a right triangle 14 wide and 20 high whose upright
// edge stands on the end of the scale and whose slanted edge falls away outwards.
class CaliperJawView {
public:
    static constexpr double width = RulerStore::endInset;
    static constexpr double height = RulerStore::handleHeight;

    // The outline in the jaw's own box (y down): mirrored left to right for the leading jaw.
    static QPainterPath shape(CaliperSide side);
    // Draws the jaw with its box's top-left corner at the painter's origin.
    static void paint(QPainter& painter, CaliperSide side, const BaseColorTheme& colors);
};

} // namespace solvandra
