// The Crosshair on a real X server: one overlay per monitor, following the monitors; clicks pass
// its overlays while keys reach them; distances measured below them.
#include "tools/crosshair/CrosshairTool.h"
#include "tools/crosshair/CrosshairWindow.h"

#include "platform/WindowCapture.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/TwoMonitors.h"
#include "support/X11Testing.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// The light page of the ordinary application window below the overlays.
const QColor page(236, 238, 240);

// Opens a real tool on construction and closes it on destruction, so each test closes it even when
// an assertion returns early. settings is declared before tool, so it is built first and destroyed
// last, which keeps the test settings in place across the tool's open and close.
class OpenCrosshair {
public:
    OpenCrosshair() : tool(QUuid::createUuid()) { tool.open(); }
    ~OpenCrosshair() { tool.close(); }
    CrosshairStore& store() { return *tool.store; }
    // at() throws when there are fewer windows than the index.
    CrosshairWindow& window(size_t index) { return *dynamic_cast<CrosshairWindow*>(tool.windows().at(index).get()); }

    test::ScopedSettings settings;
    CrosshairTool tool;
};

} // namespace

TEST(CrosshairToolX11, OneOverlayPerMonitorAndUnpluggingOneDropsOnlyItsMeasurements)
{
    // Without two monitors the test returns early and counts as passed.
    if (!test::onTwoMonitors())
        return;
    OpenCrosshair crosshair;
    ASSERT_EQ(crosshair.tool.windows().size(), 2u);
    auto& left = crosshair.window(0);
    auto& right = crosshair.window(1);
    ASSERT_TRUE(test::exposed(left) && test::exposed(right));
    EXPECT_EQ(test::onServer(left), test::leftMonitor);
    EXPECT_EQ(test::onServer(right), test::rightMonitor);
    const auto leftGroup = left.group();
    DistanceInfo kept;
    kept.pivot = {10, 10};
    leftGroup->distances = {kept};
    right.group()->distances = {kept};

    // Removing the RIGHT monitor reaches the tool through the server's screen change, so the test
    // waits for the groups to shrink.
    ASSERT_TRUE(test::xrandr({"--delmonitor", "RIGHT"}));
    ASSERT_TRUE(test::runUntil([&] { return crosshair.store().groups->size() == 1; }));
    // The remaining group is LEFT's original object, with its distance kept.
    EXPECT_EQ(crosshair.store().groups.get().front(), leftGroup);
    EXPECT_EQ(leftGroup->distances->size(), 1u);
    ASSERT_EQ(crosshair.tool.windows().size(), 1u);
    EXPECT_EQ(test::onServer(crosshair.window(0)), test::leftMonitor);
}

TEST(CrosshairToolX11, ClicksPassTheOverlayWhileItsKeysArriveExceptForTheBoundingBoxDrag)
{
    test::PaintedWindow below(page);
    ASSERT_TRUE(test::exposed(below));
    OpenCrosshair crosshair;
    CrosshairWindow& overlay = crosshair.window(0);
    ASSERT_TRUE(test::exposed(overlay));
    // Keys are only sent once the overlay holds the input focus.
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }));
    crosshair.tool.setActive(true);
    ASSERT_EQ(crosshair.store().mode.get(), CrosshairMode::crosshair);

    // M cycles the mode: the key reached the overlay, which has the focus.
    test::xdotool({"key", "m"});
    ASSERT_TRUE(test::runUntil([&] { return crosshair.store().mode.get() == CrosshairMode::distance; }));
    // In the distance mode the click passes through the overlay to the window below.
    test::xdotool({"mousemove", "400", "300", "click", "1"});
    EXPECT_TRUE(test::runUntil([&] { return below.presses == 1; }));

    // In the bounding-box mode the active overlay takes the click (a click shows its help).
    overlay.makeKeyAndOrderFront();
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }));
    test::xdotool({"key", "m"});
    ASSERT_TRUE(test::runUntil([&] { return crosshair.store().mode.get() == CrosshairMode::boundingBox; }));
    test::xdotool({"mousemove", "410", "310", "click", "1"});
    EXPECT_TRUE(test::runUntil([&] { return crosshair.store().showHelpMessage.get(); }));
    // The count is still 1, so the click in the bounding-box mode went to the overlay and not
    // below.
    EXPECT_EQ(below.presses, 1);
}

TEST(CrosshairToolX11, TheDistanceOverADrawnRectangleIsTheRectanglesSize)
{
    // Capture is required here; the test fails rather than skips without it.
    ASSERT_TRUE(WindowCapture::shared().isAvailable());
    test::PaintedWindow below(page, QRect(300, 200, 121, 33));
    ASSERT_TRUE(test::exposed(below));
    OpenCrosshair crosshair;
    ASSERT_TRUE(test::exposed(crosshair.window(0)));
    crosshair.store().mode = CrosshairMode::distance;

    // X coordinates run y-down, so this point is the expected pivot as it stands.
    test::XTestInput().moveTo({350, 210});
    ASSERT_TRUE(test::runUntil([&] {
        const auto& info = crosshair.store().distanceInfo.get();
        return info && info->pivot == Point{350, 210} && info->sizeText() == "121 x 33 px";
    })) << (crosshair.store().distanceInfo.get() ? crosshair.store().distanceInfo.get()->sizeText().toStdString()
                                                 : std::string("no measurement"));
    const auto& info = *crosshair.store().distanceInfo.get();
    // With the rectangle at x 300 to 420 and y 200 to 232, the distances from (350, 210) are 350 -
    // 300 = 50, 420 - 350 = 70, 210 - 200 = 10 and 232 - 210 = 22.
    EXPECT_EQ((std::array{info.left, info.right, info.up, info.down}), (std::array{50, 70, 10, 22}));
}
