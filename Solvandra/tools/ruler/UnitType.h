#pragma once

#include "base/RawValue.h"

#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace solvandra {

// The four units the Ruler measures in. A "pixel" is one screen point, whatever the display's
// backing scale; the physical units go through the points per inch of the screen under the mouse.
enum class UnitType { pixel, inch, cm, mm };

template <> struct RawValues<UnitType> {
    static constexpr std::array<std::pair<UnitType, std::string_view>, 4> table{{
        {UnitType::pixel, "pixel"},
        {UnitType::inch, "inch"},
        {UnitType::cm, "cm"},
        {UnitType::mm, "mm"},
    }};
};

// One class of ticks: the distance between neighbouring ticks from the zero, and their length,
// both in points. Every value made has an identity of its own.
struct TickRenderInfo {
    QUuid id = QUuid::createUuid();
    double gap = 0;
    double height = 0;

    TickRenderInfo() = default;
    TickRenderInfo(double gap, double height) : gap(gap), height(height) {}
};

// A unit's tick table: the small, medium and large classes (a label at every large tick) and
// the screen points in one unit.
struct Tick {
    TickRenderInfo small;
    std::optional<TickRenderInfo> medium;
    TickRenderInfo large;
    double pixelsPerUnit = 1;
};

// "px", "in", "cm", "mm".
QString abbreviation(UnitType unit);
// The unit's name as notices spell it: "Pixels", "Inches", "Centimeters", "Millimeters".
QString displayName(UnitType unit);

// The tick table at the points per inch of the screen under the mouse at this moment.
Tick tick(UnitType unit);
// The tick table at a given number of points per inch.
Tick tick(UnitType unit, double pointsPerInch);

// A length in points as a number in the unit, without the abbreviation: no decimals in pixels,
// two in the other units.
QString format(UnitType unit, double points);
QString format(UnitType unit, double points, double pointsPerInch);

} // namespace solvandra
