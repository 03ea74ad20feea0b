#include "platform/ScreenRegistry.h"

#include "platform/DisplayID.h"
#include "support/RunLoop.h"
#include "support/TwoMonitors.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

std::vector<QString> names(const std::vector<ScreenInfo>& screens)
{
    std::vector<QString> result;
    for (const auto& screen : screens)
        result.push_back(screen.name);
    return result;
}

} // namespace

TEST(ScreenRegistryX11, TwoMonitorsAreListedPrimaryFirstWithStableNumbersAndTheirOutputs)
{
    if (!test::onTwoMonitors())
        return;
    auto screens = Screens::list();
    ASSERT_EQ(names(screens), (std::vector<QString>{"LEFT", "RIGHT"}));
    // y up from the bottom of the primary screen: RIGHT is 120 points shorter, top-aligned.
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1920, 1200}));
    EXPECT_EQ(screens[1].frame, (Rect{1920, 120, 1920, 1080}));
    const int left = ScreenRegistry::screenNumber(screens[0]);
    const int right = ScreenRegistry::screenNumber(screens[1]);
    EXPECT_NE(left, right);

    // Neither is a display of its own: LEFT shows only part of the server's output, RIGHT has none.
    EXPECT_EQ(displayID(screens[0]), std::nullopt);
    EXPECT_EQ(displayID(screens[1]), std::nullopt);

    // RIGHT unplugged and plugged in again as the primary screen: it comes first, same number.
    ASSERT_TRUE(test::xrandr({"--delmonitor", "RIGHT"}));
    ASSERT_TRUE(test::runUntil([] { return Screens::list().size() == 1; }));
    ASSERT_TRUE(test::xrandr({"--setmonitor", "*RIGHT", "1920/508x1080/286+1920+0", "none"}));
    ASSERT_TRUE(test::runUntil([] { return Screens::list().size() == 2; }));
    screens = Screens::list();
    ASSERT_EQ(names(screens), (std::vector<QString>{"RIGHT", "LEFT"}));
    EXPECT_EQ(ScreenRegistry::screenNumber(screens[0]), right);
    EXPECT_EQ(ScreenRegistry::screenNumber(screens[1]), left);
    EXPECT_EQ(ScreenRegistry::screen(left)->frame, (Rect{-1920, -120, 1920, 1200}));
}
