/*
 * Checks that a contrast ratio is graded by inclusive lower bounds of 7, 4.5 and 3 into AAA, AA,
 * AA+ and Fail, and that the level keeps the exact ratio it was built from. The second test ties
 * relativeLuminance and contrast to known sRGB figures: the weights of the primaries, the straight
 * segment below the curve's knee, and greys that sit just either side of a threshold.
 */
#include "services/ConformanceLevel.h"

#include <gtest/gtest.h>

using namespace solvandra;

using Grade = ConformanceLevel::Grade;

TEST(ConformanceLevel, GradesByInclusiveThresholdsAndCarriesTheRatio)
{
    // Each threshold is paired with a value just below it. A strict comparison in place of an
    // inclusive one, or a shifted bound, therefore changes at least one grade; 4.4999 must still
    // be AA+.
    const std::tuple<double, Grade, const char*> cases[] = {
        {21, Grade::aaa, "AAA"},       {7, Grade::aaa, "AAA"},          {6.999, Grade::aa, "AA"},
        {4.5, Grade::aa, "AA"},        {4.4999, Grade::aaLarge, "AA+"}, {3, Grade::aaLarge, "AA+"},
        {2.9999, Grade::fail, "Fail"}, {1, Grade::fail, "Fail"},
    };
    for (const auto& [ratio, grade, name] : cases) {
        const ConformanceLevel level(ratio);
        EXPECT_EQ(level.grade(), grade) << ratio;
        EXPECT_EQ(level.value(), ratio);
        EXPECT_EQ(level.description(), name) << ratio;
    }
}

TEST(ConformanceLevel, ContrastOfColourPairs)
{
    const Color black = Color::calibrated(0, 0, 0);
    const Color white = Color::calibrated(1, 1, 1);
    const Color grey = Color::calibrated(0x99 / 255.0, 0x99 / 255.0, 0x99 / 255.0);

    EXPECT_DOUBLE_EQ(relativeLuminance(black), 0);
    EXPECT_DOUBLE_EQ(relativeLuminance(white), 1);
    // Both argument orders give 21, so the ratio does not depend on which colour comes first.
    EXPECT_EQ(contrast(black, white), ConformanceLevel(21));
    EXPECT_EQ(contrast(white, black), ConformanceLevel(21));

    const ConformanceLevel onGrey = contrast(black, grey);
    EXPECT_EQ(onGrey.grade(), Grade::aaa);
    EXPECT_NEAR(onGrey.value(), 7.37, 0.01); // luminance of #999999 is 0.3185

    // Equal colours give the lowest possible ratio, 1, which grades as Fail.
    EXPECT_EQ(contrast(grey, grey), ConformanceLevel(1));
    EXPECT_EQ(contrast(white, grey).grade(), Grade::fail); // 2.85: below 3

    // Known values: the primaries weigh 0.2126, 0.7152 and 0.0722; mid grey #808080 is 0.2159;
    // #777777 on white just fails AA (4.48), #767676 just passes it (4.54).
    const auto greyOf = [](int level) { return Color::calibrated(level / 255.0, level / 255.0, level / 255.0); };
    EXPECT_NEAR(relativeLuminance(Color::calibrated(1, 0, 0)), 0.2126, 1e-4);
    EXPECT_NEAR(relativeLuminance(Color::calibrated(0, 1, 0)), 0.7152, 1e-4);
    EXPECT_NEAR(relativeLuminance(Color::calibrated(0, 0, 1)), 0.0722, 1e-4);
    EXPECT_NEAR(relativeLuminance(greyOf(0x80)), 0.2159, 1e-4);
    // Below the knee of the sRGB curve the decoding is a straight line: #050505 is 0.0015177
    // (the power law would give 0.00173).
    EXPECT_NEAR(relativeLuminance(greyOf(5)), 0.0015177, 1e-6);
    // #777777 and #767676 straddle 4.5 by a few hundredths, so together they pin both the
    // luminance curve and the inclusive AA bound.
    EXPECT_NEAR(contrast(greyOf(0x77), white).value(), 4.48, 0.01);
    EXPECT_EQ(contrast(greyOf(0x77), white).grade(), Grade::aaLarge);
    EXPECT_NEAR(contrast(greyOf(0x76), white).value(), 4.54, 0.01);
    EXPECT_EQ(contrast(greyOf(0x76), white).grade(), Grade::aa);
}
