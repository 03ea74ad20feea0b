#pragma once

#include "base/RawValue.h"
#include "services/Color.h"

#include <QString>

#include <vector>

namespace solvandra {

// How a colour is written as text.
enum class ColorFormatType { hex, plainHex, htmlColor, rgb, rgbPercent, hsl, yCbCr };

template <> struct RawValues<ColorFormatType> {
    static constexpr std::array<std::pair<ColorFormatType, std::string_view>, 7> table{{
        {ColorFormatType::hex, "hex"},
        {ColorFormatType::plainHex, "plainHex"},
        {ColorFormatType::htmlColor, "htmlColor"},
        {ColorFormatType::rgb, "rgb"},
        {ColorFormatType::rgbPercent, "rgbPercent"},
        {ColorFormatType::hsl, "hsl"},
        {ColorFormatType::yCbCr, "yCbCr"},
    }};
};

// "Hex", "Plain Hex", "HTML Color", "RGB", "RGB %", "HSL", "YCbCr".
QString description(ColorFormatType format);

// The text of a colour in a format: "#336699", "336699", "SteelBlue", "rgb(51, 102, 153)", ...
QString string(ColorFormatType format, const Color& color);

// The formats the palette's colour tooltip lists, in order: hex, htmlColor, rgb, rgbPercent, hsl.
const std::vector<ColorFormatType>& tooltipFormats();

} // namespace solvandra
