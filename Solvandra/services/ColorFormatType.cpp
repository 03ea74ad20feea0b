/*
 * Gives each colour text format its display name and renders a colour in a format by handing it to
 * the matching text helper. Also fixes the formats that the palette tooltip lists.
 */
#include "services/ColorFormatType.h"

#include "services/ColorTexts.h"

namespace solvandra {

QString description(ColorFormatType format)
{
    switch (format) {
    case ColorFormatType::hex:
        return QStringLiteral("Hex");
    case ColorFormatType::plainHex:
        return QStringLiteral("Plain Hex");
    case ColorFormatType::htmlColor:
        return QStringLiteral("HTML Color");
    case ColorFormatType::rgb:
        return QStringLiteral("RGB");
    case ColorFormatType::rgbPercent:
        return QStringLiteral("RGB %");
    case ColorFormatType::hsl:
        return QStringLiteral("HSL");
    case ColorFormatType::yCbCr:
        return QStringLiteral("YCbCr");
    }
    // Only for a value outside the enumeration: an empty text.
    return {};
}

QString string(ColorFormatType format, const Color& color)
{
    switch (format) {
    case ColorFormatType::hex:
        // hex is plainHex with a leading "#", so the two texts differ only by that character.
        return "#" + hexString(color);
    case ColorFormatType::plainHex:
        return hexString(color);
    case ColorFormatType::htmlColor:
        return htmlColorName(color);
    case ColorFormatType::rgb:
        return rgbString(color);
    case ColorFormatType::rgbPercent:
        return rgbPercentString(color);
    case ColorFormatType::hsl:
        return hslString(color);
    case ColorFormatType::yCbCr:
        return yCbCrString(color);
    }
    // Only for a value outside the enumeration: an empty text.
    return {};
}

const std::vector<ColorFormatType>& tooltipFormats()
{
    // Built once on first call and shared by every caller afterwards. plainHex and yCbCr are left
    // out.
    static const std::vector<ColorFormatType> formats{ColorFormatType::hex, ColorFormatType::htmlColor,
                                                      ColorFormatType::rgb, ColorFormatType::rgbPercent,
                                                      ColorFormatType::hsl};
    return formats;
}

} // namespace solvandra
