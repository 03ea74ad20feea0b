#pragma once

#include "services/Color.h"

#include <QString>

#include <optional>

namespace solvandra {

// The texts of a colour. Components are read as they stand, in the colour's own space; every
// product is cut to a whole number toward zero, never rounded.

// Six upper-case hexadecimal digits, no "#": (0.2, 0.4, 0.6) is "336699".
QString hexString(const Color& color);
// "rgb(51, 102, 153)".
QString rgbString(const Color& color);
// "rgb(20%, 40%, 60%)".
QString rgbPercentString(const Color& color);
// "hsl(210, 50%, 40%)", from the colour's hue, saturation and brightness.
QString hslString(const Color& color);
// "Y: 95, Cb: 157, Cr: 101", ITU-R BT.601 studio range.
QString yCbCrString(const Color& color);
// The name of the nearest HTML colour.
QString htmlColorName(const Color& color);

// An opaque calibrated colour from "#RRGGBB" or "RRGGBB"; none for a text that does not hold
// six hexadecimal digits (see RGB::fromHexString).
std::optional<Color> colorFromHexString(const QString& text);

} // namespace solvandra
