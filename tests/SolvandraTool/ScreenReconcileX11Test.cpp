/*
 * Runs the same reconciliation against a real X server with two monitors, removing and adding
 * monitors through `xrandr`. Without that setup the test returns early and passes. The tool
 * reconciles on its own when the server reports a change, and `tool.notices` counts those reports.
 * The test therefore waits on the count before checking groups, windows and server-side geometry.
 */
#include "SolvandraTool/ScreenReconcile.h"

#include "platform/ScreenCoordinates.h"
#include "support/PerScreenTool.h"
#include "support/RunLoop.h"
#include "support/TwoMonitors.h"
#include "support/X11Testing.h"

#include <gtest/gtest.h>

using namespace solvandra;
using test::PerScreenTool;

TEST(ScreenReconcileX11, UnpluggingAndPluggingMonitorsClosesAndAddsTheirWindowsOnly)
{
    // Monitor changes need the two-monitor X setup; elsewhere the test ends without checking
    // anything.
    if (!test::onTwoMonitors())
        return;
    PerScreenTool tool;
    tool.open();
    ASSERT_EQ(tool.groups.size(), 2u);
    const auto left = tool.groups[0];
    const auto right = tool.groups[1];
    left->measurements = {7};
    QPointer<FloatingWindow> leftWindow = left->window;
    QPointer<FloatingWindow> rightWindow = right->window;
    // Both windows must be exposed before their server-side geometry can be compared with the
    // monitors.
    ASSERT_TRUE(test::exposed(*leftWindow) && test::exposed(*rightWindow));
    EXPECT_EQ(test::onServer(*leftWindow), test::leftMonitor);
    EXPECT_EQ(test::onServer(*rightWindow), test::rightMonitor);

    // The tool is not told directly; the test waits until the server's change has produced exactly
    // one notice.
    ASSERT_TRUE(test::xrandr({"--delmonitor", "RIGHT"}));
    ASSERT_TRUE(test::runUntil([&] { return tool.notices == 1; }));
    EXPECT_TRUE(!rightWindow || !rightWindow->isVisible());
    EXPECT_EQ(tool.groups, std::vector{left});
    ASSERT_EQ(tool.windows.size(), 1u);
    EXPECT_EQ(tool.windows[0].get(), leftWindow.data());
    EXPECT_EQ(left->measurements, std::vector<int>{7});
    EXPECT_EQ(test::onServer(*leftWindow), test::leftMonitor);

    // The next change is also the sentinel that the first gave one notice only.
    ASSERT_TRUE(test::xrandr({"--setmonitor", "THIRD", "1280/338x1024/270+1920+0", "none"}));
    // Waiting for at least two and then requiring exactly two catches any extra notice left over
    // from the deletion.
    ASSERT_TRUE(test::runUntil([&] { return tool.notices >= 2; }));
    EXPECT_EQ(tool.notices, 2);
    ASSERT_EQ(tool.groups.size(), 2u);
    EXPECT_EQ(tool.groups[0], left);
    const auto third = tool.groups[1];
    // A new monitor's id comes from its name, so it differs from the removed `RIGHT` monitor's id.
    EXPECT_EQ(third->screenId, ScreenRegistry::screenNumber(QString("THIRD")));
    EXPECT_NE(third->screenId, right->screenId);
    ASSERT_EQ(tool.windows.size(), 2u);
    EXPECT_EQ(tool.windows[1].get(), third->window.data());
    ASSERT_TRUE(test::exposed(*third->window));
    EXPECT_EQ(test::onServer(*third->window), QRect(1920, 0, 1280, 1024));
    // `frame()` is in the application's coordinates; `ScreenCoordinates::current()` converts the
    // Qt rectangle the server reports.
    EXPECT_EQ(third->window->frame(), ScreenCoordinates::current().fromQt(QRectF(1920, 0, 1280, 1024)));
    EXPECT_EQ(test::onServer(*leftWindow), test::leftMonitor);
}
