/*
 * Checks how captured 8-bit display pixels are converted into native, sRGB, Adobe and generic
 * linear colours, and how the native space gets its name. Each test picks its display profile
 * through DisplayProfile overrides set in the fixture, sometimes one built in memory with lcms2.
 * The overrides are process-wide, so every test resets them in SetUp and removes them in TearDown.
 * Single-pixel results serve as the reference for the batch conversions, and the 8-bit batch
 * output is checked against the float output.
 */
#include "platform/DisplayProfile.h"
#include "services/ColorConversion.h"
#include "services/ColorTexts.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// An Adobe-RGB-like display profile carrying a description, as a colour manager would publish it.
QByteArray adobeLikeDisplayProfile(const char* description)
{
    // D65-like white point and three primaries in xyY; the luminance of 1.0 in each is ignored by
    // lcms when it builds the matrix.
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // A pure power curve with exponent 563/256, shared by all three channels, so 128/255 decodes
    // to (128/255)^(563/256), about 0.21964 in linear light.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // The profile holds its own copies of the tags lcms writes, so the curve and, below, the text
    // can be freed at once.
    cmsFreeToneCurve(curve);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    // The first call, with no buffer, only reports the size needed; the second fills a buffer of
    // exactly that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Every test states the display it runs on, so the developer's own monitor profile never leaks in.
class ColorConversion : public ::testing::Test {
protected:
    void useDisplayProfile(QByteArray bytes) { DisplayProfile::setOverride(std::move(bytes)); }
    // An empty array stands for a display without a usable profile, which the tests below read as
    // sRGB; std::nullopt in TearDown removes the override altogether.
    void SetUp() override { useDisplayProfile({}); }
    void TearDown() override { DisplayProfile::setOverride(std::nullopt); }
};

void expectComponents(const Color& color, double red, double green, double blue)
{
    // A tolerance of 1e-3 per component absorbs the colour engine's rounding; tests that need
    // exact values compare directly.
    EXPECT_NEAR(color.redComponent(), red, 1e-3);
    EXPECT_NEAR(color.greenComponent(), green, 1e-3);
    EXPECT_NEAR(color.blueComponent(), blue, 1e-3);
}

} // namespace

TEST_F(ColorConversion, MidGreyOnAnSrgbDisplayReadsInEachSpace)
{
    struct Case {
        ColorSpaceType type;
        Color::Space space;
        double value;
    };
    const Case cases[] = {
        {ColorSpaceType::native, Color::Space::display, 128 / 255.0},
        {ColorSpaceType::srgb, Color::Space::sRGB, 128 / 255.0},
        {ColorSpaceType::adobe, Color::Space::adobeRGB1998, 0.49802}, // linear 0.21586 ^ (256/563)
        {ColorSpaceType::generic, Color::Space::genericLinear, 0.21586},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.type));
        // With the sRGB display from SetUp, only the target space changes from case to case.
        const Color color = convertDevicePixel(0x80, 0x80, 0x80, c.type);
        EXPECT_EQ(color.space(), c.space);
        expectComponents(color, c.value, c.value, c.value);
        EXPECT_EQ(color.alphaComponent(), 1.0);
    }
    // Native takes the captured components exactly.
    EXPECT_EQ(convertDevicePixel(0x80, 0x80, 0x80, ColorSpaceType::native),
              Color(Color::Space::display, 128 / 255.0, 128 / 255.0, 128 / 255.0));
}

TEST_F(ColorConversion, ThePixelIsTakenInTheDisplaysOwnProfile)
{
    useDisplayProfile(adobeLikeDisplayProfile("Studio Display"));
    // Read in the display's own space, the pixel is untouched, whereas the other spaces first
    // decode it with the 563/256 curve.
    expectComponents(convertDevicePixel(0x80, 0x80, 0x80, ColorSpaceType::adobe), 128 / 255.0, 128 / 255.0,
                     128 / 255.0);
    expectComponents(convertDevicePixel(0x80, 0x80, 0x80, ColorSpaceType::srgb), 0.50600, 0.50600, 0.50600);
    // (128/255)^(563/256) = 0.21964 is the linear value; re-encoding it with the sRGB curve gives
    // the 0.50600 checked just above.
    expectComponents(convertDevicePixel(0x80, 0x80, 0x80, ColorSpaceType::generic), 0.21964, 0.21964, 0.21964);
    EXPECT_EQ(description(ColorSpaceType::native), "Studio Display");

    // The display's saturated green lies outside sRGB: clipped into [0, 1], never beyond.
    const Color green = convertDevicePixel(0, 255, 0, ColorSpaceType::srgb);
    // Exact zeros: a clipped component lands on the bound itself, with no small negative left
    // over.
    EXPECT_EQ(green.redComponent(), 0.0);
    EXPECT_NEAR(green.greenComponent(), 1.0, 1e-3);
    EXPECT_EQ(green.blueComponent(), 0.0);
}

TEST_F(ColorConversion, AMissingOrUnusableDisplayProfileMeansSrgb)
{
    // An empty array and bytes that do not parse as ICC are handled the same way: sRGB for the
    // conversions and the fallback name "Native".
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not an ICC profile at all")}) {
        useDisplayProfile(bytes);
        expectComponents(convertDevicePixel(0x80, 0x80, 0x80, ColorSpaceType::srgb), 128 / 255.0, 128 / 255.0,
                         128 / 255.0);
        EXPECT_EQ(description(ColorSpaceType::native), "Native");
    }
}

TEST_F(ColorConversion, ReadingAnUnprofiledDisplayInSrgbKeepsTheCapturedValues)
{
    // Such a display shows sRGB: every 8-bit value reads back as itself, in texts too.
    std::vector<uint8_t> pixels;
    for (int value = 0; value < 256; ++value) {
        const auto v = uint8_t(value);
        // Green runs opposite to red and blue so that a swapped channel cannot pass unnoticed;
        // equality is exact, without a tolerance.
        const Color color = convertDevicePixel(v, uint8_t(255 - value), v, ColorSpaceType::srgb);
        EXPECT_EQ(color.space(), Color::Space::sRGB);
        EXPECT_EQ(color.redComponent(), value / 255.0);
        EXPECT_EQ(color.greenComponent(), (255 - value) / 255.0);
        EXPECT_EQ(hexString(color), QString::asprintf("%02X%02X%02X", value, 255 - value, value));
        pixels.insert(pixels.end(), {v, v, v});
    }
    EXPECT_EQ(hexString(convertDevicePixel(7, 128, 161, ColorSpaceType::srgb)), "0780A1");
    std::vector<float> out(pixels.size());
    // The batch form reads three bytes per pixel and writes three floats per pixel, here 256 grey
    // pixels.
    convertDevicePixels(pixels.data(), 256, ColorSpaceType::srgb, out.data());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(out[i], pixels[i] / 255.0f) << i;
}

TEST_F(ColorConversion, ABatchOfPixelsConvertsLikeSinglePixels)
{
    const uint8_t pixels[] = {0x80, 0x80, 0x80, 255, 0, 0, 0, 0, 0};
    float out[9];
    // Three pixels: mid grey, pure red and black.
    convertDevicePixels(pixels, 3, ColorSpaceType::generic, out);
    for (int i = 0; i < 3; ++i) {
        const Color single =
            convertDevicePixel(pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2], ColorSpaceType::generic);
        EXPECT_FLOAT_EQ(out[3 * i], float(single.redComponent()));
        EXPECT_FLOAT_EQ(out[3 * i + 2], float(single.blueComponent()));
    }
    // out[3] is the red component of the second pixel, pure red, which stays at 1.0 in linear
    // light.
    EXPECT_NEAR(out[3], 1.0, 1e-3); // sRGB red is linear red
}

TEST_F(ColorConversion, TheNativeNameFollowsTheScreenUnderTheMouse)
{
    // Two 1000×800 screens side by side: the left one covers x from 0 to 1000, the right one x
    // from 1000 to 2000.
    test::FakeScreens screens({test::FakeScreens::screen(Rect{0, 0, 1000, 800}, 1, 72, "left"),
                               test::FakeScreens::screen(Rect{1000, 0, 1000, 800}, 1, 72, "right")});
    test::FakePointerSource pointer;
    useDisplayProfile(adobeLikeDisplayProfile("Left Monitor"));

    // Only the display's own profile: it names every screen.
    pointer.location = {1500, 400};
    // The pointer is on the right screen, but with only the one override every screen uses that
    // profile.
    EXPECT_EQ(description(ColorSpaceType::native), "Left Monitor");

    // The second screen carries a profile of its own.
    DisplayProfile::setOverride(1, adobeLikeDisplayProfile("Right Monitor"));
    EXPECT_EQ(description(ColorSpaceType::native), "Right Monitor");
    pointer.location = {500, 400};
    EXPECT_EQ(description(ColorSpaceType::native), "Left Monitor");

    // No screen under the mouse: no profile to name.
    pointer.location = {-5000, -5000};
    // A point off every screen finds no profile, so the fallback name is used.
    EXPECT_EQ(description(ColorSpaceType::native), "Native");
}

TEST_F(ColorConversion, EightBitConversionsAgreeWithTheFloatingPointOnes)
{
    std::vector<uint8_t> pixels;
    // v = 0, 15, …, 255 gives 18 pixels, 54 bytes, with the third component (v*7) % 256 mixing the
    // channels.
    for (int v = 0; v < 256; v += 15)
        pixels.insert(pixels.end(), {uint8_t(v), uint8_t(255 - v), uint8_t((v * 7) % 256)});
    const std::size_t count = pixels.size() / 3;
    for (auto space : {ColorSpaceType::srgb, ColorSpaceType::adobe, ColorSpaceType::generic, ColorSpaceType::native}) {
        std::vector<float> exact(pixels.size());
        std::vector<uint8_t> bytes(pixels.size());
        convertDevicePixels(pixels.data(), count, space, exact.data());
        // The same call with a byte buffer selects the 8-bit overload, whose results must be
        // within one step of the float results × 255.
        convertDevicePixels(pixels.data(), count, space, bytes.data());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_NEAR(bytes[i], exact[i] * 255, 1.0) << rawValue(space) << " component " << i;
    }
    // An sRGB display read as sRGB keeps its bytes.
    std::vector<uint8_t> same(pixels.size());
    convertDevicePixels(pixels.data(), count, ColorSpaceType::srgb, same.data());
    // Together with the sRGB display from SetUp, the 8-bit path keeps every byte unchanged.
    EXPECT_EQ(same, pixels);
}
