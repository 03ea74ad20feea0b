/*
 * Checks the colour-vision simulation on single colours against stored values and range limits,
 * then checks the 64-step lookup cube built from that simulation and the shared filters that use
 * the cube on images.
 */
#include "services/VisionService.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvandra;

namespace {

using Components = VisionService::Components;
using T = VisionSimulationType;

// Only the first three components are compared, and each failure message names the component.
void expectNear(const Components& actual, const Components& expected, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// Turns 0–255 channels into the 0–1 floats that simulate takes.
Components rgb255(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

} // namespace

TEST(VisionService, RedAndMidGreyUnderEveryType)
{
    struct Case {
        T type;
        Components red;
        Components grey;
    };
    // Each type's expected output for pure red and for mid grey. The grey entries are exactly 0.5
    // where a type keeps greys grey.
    const Case cases[] = {
        {T::normal, {1, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {T::achromatopsia, {0.212656f, 0.212656f, 0.212656f}, {0.5f, 0.5f, 0.5f}},
        {T::achromatomaly, {0.49896f, 0.13533f, 0.13533f}, {0.5f, 0.5f, 0.5f}},
        {T::protanopia, {0.56767f, 0.50567f, 0.10211f}, {0.50858f, 0.49740f, 0.49865f}},
        {T::dueteranopia, {0.63524f, 0.47940f, 0.0f}, {0.54533f, 0.48414f, 0.50531f}},
        {T::tritanopia, {0.99223f, 0.09272f, 0.0f}, {0.50557f, 0.49466f, 0.53372f}},
        {T::protanomaly, {0.72488f, 0.32179f, 0.06498f}, {0.50546f, 0.49835f, 0.49914f}},
        {T::dueteranomaly, {0.76788f, 0.30507f, 0.0f}, {0.52884f, 0.48991f, 0.50338f}},
        {T::tritanomaly, {0.99506f, 0.05900f, 0.0f}, {0.50354f, 0.49660f, 0.52146f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.type));
        expectNear(VisionService::simulate({1, 0, 0}, c.type), c.red, 2e-5f);
        expectNear(VisionService::simulate({0.5f, 0.5f, 0.5f}, c.type), c.grey, 2e-5f);
    }
}

TEST(VisionService, BlackAndWhiteStayPutUnderEveryDeficiency)
{
    for (T type : allCases<T>()) {
        SCOPED_TRACE(rawValue(type));
        EXPECT_EQ(VisionService::simulate({0, 0, 0}, type), (Components{0, 0, 0}));
        // White gets a tolerance while black must match exactly.
        expectNear(VisionService::simulate({1, 1, 1}, type), {1, 1, 1}, 1e-6f);
    }
}

TEST(VisionService, ColoursOnTheTritanConfusionPointsVerticalComeBackUnchanged)
{
    // u equals the tritan cpu exactly for these, which divides by zero in the confusion line.
    for (const Components& colour : {rgb255(19, 64, 137), rgb255(53, 44, 174), rgb255(53, 95, 238)}) {
        // The guard returns the input as it stands for these colours, rather than a NaN from the
        // zero division.
        EXPECT_EQ(VisionService::simulate(colour, T::tritanopia), colour);
        EXPECT_EQ(VisionService::simulate(colour, T::tritanomaly), colour);
        // The other deficiencies simulate them normally.
        EXPECT_NE(VisionService::simulate(colour, T::protanopia), colour);
    }
}

TEST(VisionService, EveryColourSimulatesToFiniteComponentsInRange)
{
    for (T type : allCases<T>()) {
        int bad = 0;
        // A step of 5 gives 52 values per channel, 0 through 255, so 52³ = 140608 colours per
        // type. Any NaN, infinity or component outside 0–1 counts as bad.
        for (int r = 0; r < 256; r += 5)
            for (int g = 0; g < 256; g += 5)
                for (int b = 0; b < 256; b += 5)
                    for (float v : VisionService::simulate(rgb255(r, g, b), type))
                        bad += !(std::isfinite(v) && v >= 0 && v <= 1);
        EXPECT_EQ(bad, 0) << rawValue(type);
    }
}

TEST(VisionService, CubeHoldsTheSimulationOfEveryGridColourRedFastest)
{
    const auto cube = VisionService::makeCubeData(T::protanopia);
    ASSERT_EQ(cube->dimension, 64);
    // 64³ grid points times 4 floats times 4 bytes is 4194304 bytes.
    ASSERT_EQ(cube->entries.size() * sizeof(float), 4194304u);
    auto entry = [&](int ri, int gi, int bi) {
        // Red varies fastest, then green, then blue. Each grid index i stands for the channel
        // value i/63.
        const float* e = &cube->entries[((size_t(bi) * 64 + gi) * 64 + ri) * 4];
        EXPECT_EQ(e[3], 1.0f);
        return Components{e[0], e[1], e[2]};
    };
    EXPECT_EQ(entry(0, 0, 0), VisionService::simulate({0, 0, 0}, T::protanopia));
    EXPECT_EQ(entry(63, 63, 63), VisionService::simulate({1, 1, 1}, T::protanopia));
    EXPECT_EQ(entry(63, 0, 0), VisionService::simulate({1, 0, 0}, T::protanopia));
    // The second red step is 1/63, so the cube's spacing is one sixty-third, not one sixty-fourth.
    EXPECT_EQ(entry(1, 0, 0), VisionService::simulate({1 / 63.0f, 0, 0}, T::protanopia));
    EXPECT_EQ(entry(5, 40, 17), VisionService::simulate({5 / 63.0f, 40 / 63.0f, 17 / 63.0f}, T::protanopia));
}

TEST(VisionService, FiltersShareOneCubePerTypeAndNormalHasNone)
{
    VisionService& service = VisionService::shared();
    EXPECT_FALSE(service.filter(T::normal).has_value());
    const auto first = service.filter(T::tritanomaly);
    const auto second = service.filter(T::tritanomaly);
    ASSERT_TRUE(first && second);
    // Two requests for one type hand back filters on the same cube object, which shows the cube is
    // built once per type.
    EXPECT_EQ(&first->cube(), &second->cube());
    EXPECT_NE(&first->cube(), &service.filter(T::tritanopia)->cube());
}

TEST(VisionService, TheFilterAgreesWithSingleColoursOnTheGrid)
{
    // Every channel here is 0 or 255, which falls exactly on grid points 0 and 63, so the filter's
    // output should match simulate rounded to 0–255.
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    image.setPixel(2, 0, qRgb(255, 255, 0));
    const QImage filtered = VisionService::shared().filter(T::dueteranopia)->apply(image);
    for (int x = 0; x < 3; ++x) {
        const QRgb in = image.pixel(x, 0);
        const Components expected =
            VisionService::simulate({qRed(in) / 255.0f, qGreen(in) / 255.0f, qBlue(in) / 255.0f}, T::dueteranopia);
        const QRgb out = filtered.pixel(x, 0);
        EXPECT_EQ(qRed(out), std::lround(expected[0] * 255));
        EXPECT_EQ(qGreen(out), std::lround(expected[1] * 255));
        EXPECT_EQ(qBlue(out), std::lround(expected[2] * 255));
    }
}
