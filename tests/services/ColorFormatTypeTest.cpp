/*
 * Checks every colour format of one colour in allCases order: its raw value, the round trip from
 * that raw value, its display name and the text it gives. It also checks the subset offered in
 * tooltips. Raw values are matched exactly, so a display name is rejected.
 */
#include "services/ColorFormatType.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ColorFormatType, EveryFormatOfAColour)
{
    // 0.2, 0.4 and 0.6 scale to the bytes 51, 102 and 153, that is 33, 66 and 99 in hex, which the
    // texts below use.
    const Color color = Color::calibrated(0.2, 0.4, 0.6);
    const std::tuple<ColorFormatType, const char*, const char*, const char*> cases[] = {
        {ColorFormatType::hex, "hex", "Hex", "#336699"},
        {ColorFormatType::plainHex, "plainHex", "Plain Hex", "336699"},
        {ColorFormatType::htmlColor, "htmlColor", "HTML Color", "SteelBlue"},
        {ColorFormatType::rgb, "rgb", "RGB", "rgb(51, 102, 153)"},
        {ColorFormatType::rgbPercent, "rgbPercent", "RGB %", "rgb(20%, 40%, 60%)"},
        {ColorFormatType::hsl, "hsl", "HSL", "hsl(210, 50%, 40%)"},
        {ColorFormatType::yCbCr, "yCbCr", "YCbCr", "Y: 95, Cb: 157, Cr: 101"},
    };
    const auto all = allCases<ColorFormatType>();
    // A format added without a case here fails at once, not through a mismatched index.
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& [format, raw, name, text] = cases[i];
        EXPECT_EQ(all[i], format);
        EXPECT_EQ(rawValue(format), raw);
        EXPECT_EQ(fromRawValue<ColorFormatType>(raw), format);
        EXPECT_EQ(description(format), name);
        EXPECT_EQ(string(format, color).toStdString(), text);
    }
    EXPECT_EQ(fromRawValue<ColorFormatType>("Hex"), std::nullopt); // the display name is not a raw value
}

TEST(ColorFormatType, TooltipFormats)
{
    const std::vector<ColorFormatType> expected{ColorFormatType::hex, ColorFormatType::htmlColor, ColorFormatType::rgb,
                                                ColorFormatType::rgbPercent, ColorFormatType::hsl};
    // Five formats, in this order; plainHex and yCbCr are not shown in tooltips.
    EXPECT_EQ(tooltipFormats(), expected);
}
