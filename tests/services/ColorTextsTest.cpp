#include "services/ColorTexts.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

Color rgb255(int r, int g, int b) { return Color::calibrated(r / 255.0, g / 255.0, b / 255.0); }

} // namespace

TEST(ColorTexts, EveryTextOfWorkedColours)
{
    struct Case {
        Color color;
        const char* hex;
        const char* rgb;
        const char* percent;
        const char* hsl;
        const char* yCbCr;
    };
    const Case cases[] = {
        {Color::calibrated(0.2, 0.4, 0.6), "336699", "rgb(51, 102, 153)", "rgb(20%, 40%, 60%)", "hsl(210, 50%, 40%)",
         "Y: 95, Cb: 157, Cr: 101"},
        {Color::calibrated(1, 0, 0), "FF0000", "rgb(255, 0, 0)", "rgb(100%, 0%, 0%)", "hsl(0, 100%, 50%)",
         "Y: 81, Cb: 90, Cr: 240"},
        {Color::calibrated(1, 1, 1), "FFFFFF", "rgb(255, 255, 255)", "rgb(100%, 100%, 100%)", "hsl(0, 0%, 100%)",
         "Y: 235, Cb: 128, Cr: 128"},
        {Color::calibrated(0, 0, 0), "000000", "rgb(0, 0, 0)", "rgb(0%, 0%, 0%)", "hsl(0, 0%, 0%)",
         "Y: 16, Cb: 128, Cr: 128"},
        // Truncation, never rounding: 127.5 is 7F, 254.745 is FE, 99.9 % is 99 %.
        {Color::calibrated(0.5, 0.999, 0.5), "7FFE7F", "rgb(127, 254, 127)", "rgb(50%, 99%, 50%)", "hsl(120, 99%, 74%)",
         "Y: 189, Cb: 90, Cr: 81"},
        // A grey has hue 0 and saturation 0.
        {rgb255(0x80, 0x80, 0x80), "808080", "rgb(128, 128, 128)", "rgb(50%, 50%, 50%)", "hsl(0, 0%, 50%)",
         "Y: 125, Cb: 128, Cr: 128"},
        // Exactly 35°, 88 %, 68 %: the divisions must not push these below the whole number.
        {rgb255(246, 186, 102), "F6BA66", "rgb(246, 186, 102)", "rgb(96%, 72%, 40%)", "hsl(35, 88%, 68%)",
         "Y: 182, Cb: 82, Cr: 160"},
        // A hue just short of 360 stays 359; the Cb/Cr sums are cut toward zero.
        {rgb255(255, 0, 1), "FF0001", "rgb(255, 0, 1)", "rgb(100%, 0%, 0%)", "hsl(359, 100%, 50%)",
         "Y: 81, Cb: 90, Cr: 239"},
        // The hue of each largest component with the other two unequal both ways (F6BA66 and
        // FF0001 above for red, 336699 for blue): a sign slip in any one sector moves its hue.
        {rgb255(51, 204, 153), "33CC99", "rgb(51, 204, 153)", "rgb(20%, 80%, 60%)", "hsl(160, 60%, 50%)",
         "Y: 146, Cb: 128, Cr: 64"},
        {rgb255(153, 204, 51), "99CC33", "rgb(153, 204, 51)", "rgb(60%, 80%, 20%)", "hsl(80, 60%, 50%)",
         "Y: 163, Cb: 68, Cr: 116"},
        {rgb255(153, 51, 204), "9933CC", "rgb(153, 51, 204)", "rgb(60%, 20%, 80%)", "hsl(280, 60%, 50%)",
         "Y: 100, Cb: 180, Cr: 161"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(hexString(c.color).toStdString(), c.hex);
        EXPECT_EQ(rgbString(c.color).toStdString(), c.rgb);
        EXPECT_EQ(rgbPercentString(c.color).toStdString(), c.percent);
        EXPECT_EQ(hslString(c.color).toStdString(), c.hsl);
        EXPECT_EQ(yCbCrString(c.color).toStdString(), c.yCbCr);
    }
}

TEST(ColorTexts, RoundingNoiseNeverCostsAWholeNumber)
{
    // In binary floating point 0.29 × 100 is 28.999999999999996.
    EXPECT_EQ(rgbPercentString(Color::calibrated(0.29, 0.57, 0.58)).toStdString(), "rgb(29%, 57%, 58%)");
    // A colour conversion leaves 7 / 255 a hair low.
    const double noise = 1e-12;
    const Color converted = Color::sRGB(7 / 255.0 - noise, 128 / 255.0 - noise, 161 / 255.0 - noise);
    EXPECT_EQ(hexString(converted).toStdString(), "0780A1");
    EXPECT_EQ(rgbString(converted).toStdString(), "rgb(7, 128, 161)");
    EXPECT_EQ(yCbCrString(Color::calibrated(1 - noise, 1 - noise, 1 - noise)).toStdString(),
              "Y: 235, Cb: 128, Cr: 128");
}

TEST(ColorTexts, NearestHtmlName)
{
    EXPECT_EQ(htmlColorName(rgb255(0, 0, 0)), "Black");
    EXPECT_EQ(htmlColorName(rgb255(0xFF, 0, 0)), "Red");
    EXPECT_EQ(htmlColorName(rgb255(0xFE, 0, 0)), "Red");
    EXPECT_EQ(htmlColorName(rgb255(0xA9, 0xA9, 0xA9)), "DarkGray");
    EXPECT_EQ(htmlColorName(Color::calibrated(0.2, 0.4, 0.6)), "SteelBlue");
}

TEST(ColorTexts, HexTextsParseToOpaqueCalibratedColours)
{
    const Color expected = Color::calibrated(51 / 255.0, 102 / 255.0, 153 / 255.0);
    for (const char* text : {"336699", "#336699", "##336699", "#336699ff", "336699#"})
        EXPECT_EQ(colorFromHexString(text), expected) << text;
    EXPECT_EQ(colorFromHexString("#FF000080"), Color::calibrated(1, 0, 0, 1));

    // Hand-edited settings can hold anything: nothing that is not six hex digits makes a colour.
    for (const char* text : {"", "#", "#FFF", "FFFFF", "#GG0000", "#-10000", "+F0000", "#12 456", "#ＦＦ0000"})
        EXPECT_EQ(colorFromHexString(text), std::nullopt) << text;
}
