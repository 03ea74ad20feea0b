#include "platform/x11/X11InputShape.h"

#include "common/FloatingWindow.h"
#include "platform/Screens.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

class X11InputShape : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::exposed(below));
        // Out of the window manager's hands from the start, as every window that passes clicks.
        overlay.setOverlay(true);
        overlay.makeKeyAndOrderFront();
        ASSERT_TRUE(test::exposed(overlay));
        ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }));
    }

    // Clicks at a point of the overlay (window points) and says who got the click.
    enum class Receiver { overlay, below, nobody };
    Receiver clickOverlayAt(QPoint point)
    {
        const int overlayBefore = overlay.presses;
        const int belowBefore = below.presses;
        test::clickAt(overlay.mapToGlobal(point));
        test::runUntil([&] { return overlay.presses != overlayBefore || below.presses != belowBefore; }, 3000);
        if (overlay.presses == overlayBefore + 1 && below.presses == belowBefore)
            return Receiver::overlay;
        if (below.presses == belowBefore + 1 && overlay.presses == overlayBefore)
            return Receiver::below;
        return Receiver::nobody;
    }

    // An ordinary application window below, and a full-screen overlay.
    test::PaintedWindow below;
    test::CountingWindow overlay{Screens::list().front().frame};
};

} // namespace

TEST_F(X11InputShape, AnOverlayThatTakesNoClickPassesThemBelowAndStillGetsItsKeys)
{
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"an empty click region", [&] { overlay.setClickRegion([] { return ClickRegion::none(); }); }},
        {"ignoring mouse events", [&] { overlay.setIgnoresMouseEvents(true); }},
    };
    for (const auto& [name, passClicks] : ways) {
        SCOPED_TRACE(name);
        overlay.setClickRegion(nullptr);
        overlay.setIgnoresMouseEvents(false);
        overlay.makeKeyAndOrderFront();
        ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }));
        EXPECT_EQ(clickOverlayAt({400, 300}), Receiver::overlay);

        passClicks();
        const int keys = overlay.keys;
        test::xdotool({"key", "a"});
        EXPECT_TRUE(test::runUntil([&] { return overlay.keys == keys + 1; }, 3000));
        EXPECT_TRUE(overlay.isVisible());

        // Clicking the window below gives it the focus, as clicking any other window does.
        EXPECT_EQ(clickOverlayAt({400, 300}), Receiver::below);
        // Near the overlay's edge too, though not in a corner of the screen: KWin keeps an input
        // window of its own in the top-left one (its hot corner), which takes clicks under any window.
        EXPECT_EQ(clickOverlayAt({5, 300}), Receiver::below);
    }
}

TEST_F(X11InputShape, ARegionTakesTheClicksInsideItAndPassesTheOthers)
{
    // A badge and a triangle: the triangle's box holds a corner outside the triangle.
    overlay.setClickRegion([] {
        return ClickRegion().add(QRectF(100, 100, 200, 50)).add(QPolygonF({{400, 100}, {600, 100}, {400, 300}}));
    });
    EXPECT_EQ(clickOverlayAt({150, 120}), Receiver::overlay);
    EXPECT_EQ(clickOverlayAt({420, 120}), Receiver::overlay);
    EXPECT_EQ(clickOverlayAt({580, 280}), Receiver::below); // in the triangle's box, outside the triangle
    EXPECT_EQ(clickOverlayAt({350, 120}), Receiver::below);
    EXPECT_EQ(clickOverlayAt({150, 160}), Receiver::below);

    overlay.setClickRegion(nullptr);
    EXPECT_EQ(clickOverlayAt({580, 280}), Receiver::overlay);
    EXPECT_EQ(clickOverlayAt({350, 120}), Receiver::overlay);
    EXPECT_EQ(x11::X11InputShape::currentRects(overlay.winId()),
              std::vector<QRect>{QRect(QPoint(0, 0), overlay.size())});
}

TEST_F(X11InputShape, TheRegionFollowsTheContentWhenItMovesAndRepaints)
{
    auto* content = new QWidget(&overlay);
    content->setGeometry(100, 100, 80, 40);
    content->show();
    overlay.setClickRegion([content] { return ClickRegion().add(QRectF(content->geometry())); });
    EXPECT_EQ(clickOverlayAt({120, 110}), Receiver::overlay);
    EXPECT_EQ(clickOverlayAt({520, 310}), Receiver::below);

    content->move(500, 300); // a move repaints; nothing else tells the window
    test::runUntil(
        [&] { return x11::X11InputShape::currentRects(overlay.winId()) == std::vector<QRect>{content->geometry()}; });
    EXPECT_EQ(clickOverlayAt({520, 310}), Receiver::overlay);
    EXPECT_EQ(clickOverlayAt({120, 110}), Receiver::below);
}

TEST_F(X11InputShape, TheRegionSurvivesHidingAndShowingTheWindow)
{
    overlay.setClickRegion([] { return ClickRegion().add(QRectF(100, 100, 50, 50)); });
    overlay.orderOut();
    test::runUntil([&] { return !overlay.isVisible(); });
    overlay.makeKeyAndOrderFront();
    ASSERT_TRUE(test::exposed(overlay));
    EXPECT_EQ(clickOverlayAt({120, 120}), Receiver::overlay);
    EXPECT_EQ(clickOverlayAt({300, 300}), Receiver::below);
}
