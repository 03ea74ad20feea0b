/*
 * Checks the tick tables and text formatting for each ruler unit at a given points-per-inch. When
 * no density is passed, tick and format read it from the screen under the pointer at each call,
 * falling back to 72 off every screen. Every tick read also makes fresh identities.
 */
#include "tools/ruler/UnitType.h"

#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(UnitType, TickTablesAt72PointsPerInch)
{
    struct Case {
        UnitType unit;
        double small, medium, large, perUnit;
    };
    // Points per centimetre and per millimetre at 72 points per inch: about 28.35 and 2.835.
    const double c = 72 / 2.54;
    const double m = 72 / 25.4;
    for (const Case& k : {Case{UnitType::pixel, 5, 10, 50, 1}, Case{UnitType::inch, 9, 36, 72, 72},
                          Case{UnitType::cm, c / 4, c / 2, c, c}, Case{UnitType::mm, 2 * m, 10 * m, 20 * m, m}}) {
        SCOPED_TRACE(rawValue(k.unit));
        const Tick t = tick(k.unit, 72);
        EXPECT_DOUBLE_EQ(t.small.gap, k.small);
        ASSERT_TRUE(t.medium);
        EXPECT_DOUBLE_EQ(t.medium->gap, k.medium);
        EXPECT_DOUBLE_EQ(t.large.gap, k.large);
        EXPECT_DOUBLE_EQ(t.pixelsPerUnit, k.perUnit);
        EXPECT_EQ(t.large.height, 10);
    }
    // The mm small gap is 2 * 2.835 = 5.669.
    EXPECT_NEAR(tick(UnitType::mm, 72).small.gap, 5.67, 0.01);
    EXPECT_EQ(tick(UnitType::pixel, 72).small.height, 2);
    EXPECT_EQ(tick(UnitType::inch, 72).medium->height, 6);
}

TEST(UnitType, FollowsTheScreenUnderTheMouse)
{
    test::FakeScreens screens{
        {test::FakeScreens::screen({0, 0, 800, 600}, 1, 72), test::FakeScreens::screen({800, 0, 800, 600}, 2, 110)}};
    test::FakePointerSource pointer;
    pointer.location = {100, 100};
    EXPECT_EQ(tick(UnitType::inch).large.gap, 72);
    // 300 points / 72 = 4.1667 inches, shown with two decimals.
    EXPECT_EQ(format(UnitType::inch, 300), "4.17");
    // Read again at every use: the mouse moved to the other screen.
    pointer.location = {900, 100};
    EXPECT_EQ(tick(UnitType::inch).large.gap, 110);
    // On the second screen (110 per inch), 220 / 110 = 2.00.
    EXPECT_EQ(format(UnitType::inch, 220), "2.00");
    // Off every screen: 72.
    pointer.location = {-5000, 100};
    EXPECT_EQ(tick(UnitType::inch).large.gap, 72);
}

TEST(UnitType, FormatsLengthsInEachUnit)
{
    EXPECT_EQ(format(UnitType::pixel, 300, 72), "300");
    // Pixel lengths round to whole numbers, so 45.6 becomes 46.
    EXPECT_EQ(format(UnitType::pixel, 45.6, 72), "46");
    EXPECT_EQ(format(UnitType::inch, 300, 72), "4.17");
    // 72 points at 72 per inch is one inch, that is 2.54 cm or 25.40 mm.
    EXPECT_EQ(format(UnitType::cm, 72, 72), "2.54");
    EXPECT_EQ(format(UnitType::mm, 72, 72), "25.40");
    EXPECT_EQ(abbreviation(UnitType::cm), "cm");
    EXPECT_EQ(rawValue(UnitType::pixel), "pixel");
}

TEST(UnitType, EveryReadMakesNewTickIdentities)
{
    // Two reads with the same arguments have equal gaps but distinct ids.
    const Tick first = tick(UnitType::pixel, 72);
    const Tick second = tick(UnitType::pixel, 72);
    EXPECT_EQ(first.small.gap, second.small.gap);
    EXPECT_NE(first.small.id, second.small.id);
    EXPECT_NE(first.large.id, second.large.id);
}
