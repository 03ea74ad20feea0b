/*
 * Tests the tooltip placement rule, the tooltip window's flags, the timed show and hide driven by
 * a fake clock, and tooltips raised by hovering a view carrying a TooltipModifier. ToolTip is used
 * through static calls with one shared window. The fixture therefore parks a fake pointer inside
 * the screen and hides any tooltip after each test, so no state carries over. Placement works in
 * screen points, where y grows upward.
 */
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "platform/ScreenCoordinates.h"
#include "support/FakeClock.h"
#include "support/FakePointerSource.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/ToolTipTesting.h"
#include "support/ViewTesting.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// A 1000 by 800 screen whose origin is its bottom-left corner in screen points.
const Rect screen{0, 0, 1000, 800};

// The offscreen platform's own screen, with the pointer well inside it.
struct ToolTipFixture : testing::Test {
    test::FakePointerSource pointer;
    ToolTipFixture() { pointer.location = {100, 100}; }
    // Hides whatever a test left shown, because the tooltip window outlives each test.
    ~ToolTipFixture() override { ToolTip::hide(); }
};

} // namespace

TEST(ToolTip, PlacementKeepsTheTooltipOnTheScreenUnderTheMouse)
{
    struct Case {
        const char* what;
        Rect anchor;
        Size tooltip;
        Point origin;
    };
    // Placement puts the tooltip 10 points above the anchor. For the first case: anchor y 100 +
    // height 20 + 10 = 130. When the top would pass 800, it moves 10 points below instead: 760 −
    // 10 − 30 = 720. It shifts left to stay inside the right edge (1000 − 80 = 920). A tooltip
    // wider than the screen is right-aligned (1000 − 1200 = −200), and anything still off the left
    // or bottom is clamped to 0. In the last case, 30 + 770 = 800 exactly, so it still fits above.
    const Case cases[] = {
        {"fits: above the anchor", {100, 100, 50, 20}, {80, 30}, {100, 130}},
        {"past the top: below the anchor", {100, 760, 50, 20}, {80, 30}, {100, 720}},
        {"past the right edge", {950, 100, 50, 20}, {80, 30}, {920, 130}},
        {"wider than the screen: right-aligned", {100, 100, 50, 20}, {1200, 30}, {-200, 130}},
        {"left of the screen", {-40, 100, 50, 20}, {80, 30}, {0, 130}},
        {"below the bottom", {100, -100, 50, 20}, {80, 30}, {100, 0}},
        {"on the edges exactly: fits", {0, 0, 50, 20}, {1000, 780 - 10}, {0, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolTip::origin(c.anchor, c.tooltip, screen), c.origin) << c.what;
    // No screen under the mouse: it stays above the anchor, wherever that is.
    EXPECT_EQ(ToolTip::origin({5000, 5000, 10, 10}, {80, 30}, std::nullopt), (Point{5000, 5020}));
}

TEST(ToolTip, TheWindowFloatsAboveToolsWithoutFocusOrMouse)
{
    ToolTipWindow& window = ToolTip::window();
    // The window must sit at level 1002, pass mouse events through, never become key or take
    // focus, and offer no clickable region.
    EXPECT_EQ(window.windowLevel(), 1002);
    EXPECT_TRUE(window.ignoresMouseEvents());
    EXPECT_FALSE(window.canBecomeKeyWindow());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(window.clickRegion().isEmpty());
}

TEST_F(ToolTipFixture, AShownTooltipHidesByItselfAndAnotherOneRestartsTheTime)
{
    test::FakeClock clock;
    // The last argument is how long the tooltip stays, in seconds on the fake clock.
    ToolTip::show(new QLabel("first"), Rect{100, 100, 40, 20}, 0.2);
    EXPECT_TRUE(ToolTip::isShown());
    EXPECT_EQ(ToolTip::window().frame().origin, (Point{100, 130}));
    clock.advance(0.1);
    // The second show replaces the content and position and restarts timing at t = 0.1 with 0.3
    // seconds, so it should hide at t = 0.4, not at the first one's t = 0.2.
    ToolTip::show(new QLabel("second"), Rect{200, 100, 40, 20}, 0.3);
    EXPECT_EQ(test::shownToolTipText(), "second");
    EXPECT_EQ(ToolTip::window().frame().origin, (Point{200, 130}));
    // Past the first tooltip's time, short of the second one's.
    clock.advance(0.29);
    EXPECT_TRUE(ToolTip::isShown());
    // At 0.1 + 0.29 = 0.39 the second tooltip is still up; one more 0.01 reaches 0.40 and hides
    // it.
    clock.advance(0.01);
    EXPECT_FALSE(ToolTip::isShown());

    // Without a duration it stays up until hide() is called explicitly.
    ToolTip::show(new QLabel("third"), Rect{100, 100, 40, 20});
    ToolTip::hide();
    EXPECT_FALSE(ToolTip::isShown());
}

TEST_F(ToolTipFixture, HoveringAViewShowsItsTooltipInTheThemedBubbleAndLeavingHidesIt)
{
    QWidget view;
    view.setGeometry(100, 100, 60, 20);
    view.show();
    // The modifier is created on the heap and handed the view as its first argument.
    new TooltipModifier(&view, "Change color theme", Theme::shared());

    test::hover(&view, true);
    ASSERT_TRUE(ToolTip::isShown());
    EXPECT_EQ(test::shownToolTipText(), "Change color theme");
    const BaseColorTheme colors = Theme::shared().color().get();
    QWidget* bubble = ToolTip::window().contentView();
    ASSERT_TRUE(dynamic_cast<TooltipContainer*>(bubble));
    // The bubble is the themed container, with a 12-pixel font and a background covering more than
    // half of its area.
    EXPECT_EQ(bubble->font().pixelSize(), 12);
    const QImage picture = bubble->grab().toImage();
    EXPECT_GT(test::countPixels(picture, colors.background, {}, 6), picture.width() * picture.height() / 2);
    // Above the view by 10 points, in screen points.
    const Rect anchor =
        ScreenCoordinates::current().fromQt(QRectF(view.mapToGlobal(QPoint(0, 0)), QSizeF(view.size())));
    EXPECT_EQ(ToolTip::window().frame().origin, (Point{anchor.minX(), anchor.maxY() + 10}));

    test::hover(&view, false);
    // Leaving the view hides the tooltip at once, without waiting for any duration.
    EXPECT_FALSE(ToolTip::isShown());
}

TEST_F(ToolTipFixture, ADisabledViewShowsNoTooltip)
{
    QWidget view;
    view.setGeometry(100, 100, 60, 20);
    view.setEnabled(false);
    new TooltipModifier(&view, "Nothing", Theme::shared());
    test::hover(&view, true);
    // Runs one event pass so that a deferred show would have had its chance; the absence is then
    // not just a matter of timing.
    test::runOnePass();
    EXPECT_FALSE(ToolTip::isShown());
}

TEST_F(ToolTipFixture, AViewNotLaidOutYetShowsItsTooltipOnePassLater)
{
    QWidget view;
    // A zero-sized view counts as not yet laid out, so hovering it shows nothing at first.
    view.resize(0, 0);
    new TooltipModifier(&view, "Later", Theme::shared());
    test::hover(&view, true);
    EXPECT_FALSE(ToolTip::isShown());
    view.resize(60, 20);
    // Once the view has a size, one pass of the event loop is enough for the pending tooltip to
    // appear.
    test::runOnePass();
    EXPECT_TRUE(ToolTip::isShown());
    EXPECT_EQ(test::shownToolTipText(), "Later");
}
