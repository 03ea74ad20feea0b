/*
 * Names each ruler unit and builds its tick table and number formatting from a points-per-inch
 * value. The one-argument forms read that value from the screen service at the moment of the call.
 */
#include "tools/ruler/UnitType.h"

#include "services/ScreenService.h"

namespace solvandra {

QString abbreviation(UnitType unit)
{
    switch (unit) {
    case UnitType::pixel:
        return QStringLiteral("px");
    case UnitType::inch:
        return QStringLiteral("in");
    case UnitType::cm:
        return QStringLiteral("cm");
    case UnitType::mm:
        return QStringLiteral("mm");
    }
    // Reached only for a value outside the four cases; it yields an empty string.
    return {};
}

QString displayName(UnitType unit)
{
    switch (unit) {
    case UnitType::pixel:
        return QStringLiteral("Pixels");
    case UnitType::inch:
        return QStringLiteral("Inches");
    case UnitType::cm:
        return QStringLiteral("Centimeters");
    case UnitType::mm:
        return QStringLiteral("Millimeters");
    }
    return {};
}

Tick tick(UnitType unit) { return tick(unit, ScreenService::shared().pointsPerInch()); }

Tick tick(UnitType unit, double pointsPerInch)
{
    const double u = pointsPerInch;
    const double c = u / 2.54;
    const double m = u / 25.4;
    switch (unit) {
    case UnitType::pixel:
        // Pixel ticks do not depend on the screen: every 5, 10 and 50 points, at one point per
        // unit.
        return {{5, 2}, TickRenderInfo{10, 5}, {50, 10}, 1};
    case UnitType::inch:
        // At 72 points per inch this puts ticks every 9, 36 and 72 points, with 72 points per
        // unit.
        return {{u / 8, 3}, TickRenderInfo{u / 2, 6}, {u, 10}, u};
    case UnitType::cm:
        return {{c / 4, 3}, TickRenderInfo{c / 2, 6}, {c, 10}, c};
    case UnitType::mm:
        // Millimetre ticks fall every 2 mm (small), 10 mm (medium) and 20 mm (large).
        return {{2 * m, 3}, TickRenderInfo{10 * m, 6}, {20 * m, 10}, m};
    }
    return {};
}

QString format(UnitType unit, double points) { return format(unit, points, ScreenService::shared().pointsPerInch()); }

QString format(UnitType unit, double points, double pointsPerInch)
{
    // At 72 points per inch, 72 points in cm is 72 / 28.35 and prints as "2.54"; in pixels, 12.6
    // prints as "13".
    const double value = points / tick(unit, pointsPerInch).pixelsPerUnit;
    return QString::asprintf(unit == UnitType::pixel ? "%.0f" : "%.2f", value);
}

} // namespace solvandra
