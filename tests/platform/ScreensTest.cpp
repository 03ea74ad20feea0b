/*
 * Checks Screens::list against Qt's own screens, with the primary first and at the origin. It also
 * checks Screens::pointsPerInch on both normal and degenerate inputs. Finally it checks that a
 * FakeScreens object replaces the list only while it exists.
 */
#include "platform/Screens.h"

#include "support/FakeScreens.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

using namespace solvandra;

TEST(Screens, RealListStartsWithThePrimaryScreenAtTheOriginInScreenPoints)
{
    const auto screens = Screens::list();
    ASSERT_EQ(screens.size(), static_cast<size_t>(QGuiApplication::screens().size()));
    QScreen* primary = QGuiApplication::primaryScreen();
    const ScreenInfo& first = screens.front();
    // The primary's frame starts at (0, 0) and keeps Qt's geometry size.
    EXPECT_EQ(first.frame, Rect(0, 0, primary->geometry().width(), primary->geometry().height()));
    EXPECT_EQ(first.backingScaleFactor, primary->devicePixelRatio());
    EXPECT_EQ(first.name, primary->name());
    EXPECT_GT(first.pointsPerInch, 0);
}

TEST(Screens, PointsPerInchIsPhysicalResolutionOverScaleOr72WhenUnknown)
{
    struct Case {
        double dpi, ratio, expected;
    };
    // The value is dpi over ratio: 144/2 gives 72 and 220/2 gives 110. A dpi that is not positive
    // or is NaN, or a ratio of 0 or infinity, falls back to 72.
    const Case cases[] = {
        {144, 2, 72}, {220, 2, 110}, {96, 1, 96}, {0, 1, 72},
        {-5, 1, 72},  {NAN, 1, 72},  {96, 0, 72}, {96, INFINITY, 72},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Screens::pointsPerInch(c.dpi, c.ratio), c.expected) << c.dpi << " / " << c.ratio;
}

TEST(Screens, ASubstitutedListReplacesTheRealOneUntilRemoved)
{
    const auto real = Screens::list();
    {
        test::FakeScreens fake({test::FakeScreens::screen({0, 0, 1440, 900}, 2, 110, "Built-in"),
                                test::FakeScreens::screen({1440, 0, 1920, 1080})});
        const auto screens = Screens::list();
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_EQ(screens[0].name, "Built-in");
        EXPECT_EQ(screens[0].backingScaleFactor, 2);
        EXPECT_EQ(screens[1].frame, Rect(1440, 0, 1920, 1080));
    }
    // Once the fake has gone out of scope, the list is the real one again.
    EXPECT_EQ(Screens::list(), real);
}
