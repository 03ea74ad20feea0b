#include "tools/ruler/RulerWindow.h"

#include "common/Theme.h"
#include "platform/PointerSource.h"
#include "platform/ScreenCoordinates.h"
#include "platform/Screens.h"
#include "platform/x11/X11WindowHints.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"
#include "tools/ruler/RulerView.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

class RulerWindowX11 : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::exposed(below));
        // The ruler opens on the screen under the mouse.
        input.moveTo(QGuiApplication::primaryScreen()->geometry().center());
        window = RulerWindow::makeLinked(store);
        window->makeKeyAndOrderFront();
        ASSERT_TRUE(test::exposed(*window));
        test::syncWithServer();
    }

    // A point of the ruler's own box (origin at its unturned top-leading corner) on the screen.
    QPoint onScreen(double x, double y) const
    {
        return window->view()->mapToGlobal(window->view()->boxTransform().map(QPointF(x, y))).toPoint();
    }

    test::ScopedSettings settings;
    test::SharedSettings shared{false};
    test::XTestInput input;
    test::PaintedWindow below; // an ordinary application window over the whole screen
    std::shared_ptr<RulerStore> store = std::make_shared<RulerStore>();
    std::shared_ptr<RulerWindow> window;
};

} // namespace

TEST_F(RulerWindowX11, AClickOutsideTheRulerReachesTheWindowBelow)
{
    EXPECT_EQ(window->frame(), Screens::list().front().frame);
    input.click(window->view()->mapToGlobal(QPoint(700, 100)));
    EXPECT_TRUE(test::runUntil([&] { return below.presses == 1; }, 3000));

    // On the ruler the click is the ruler's: the window below gets nothing more, and a later
    // click outside proves the first one had been handled.
    input.click(onScreen(150, 40));
    // Beside the screen's edge, not in its top-left corner, which KWin keeps for itself (an input
    // window of its own there takes the clicks under any window).
    input.click(window->view()->mapToGlobal(QPoint(10, 300)));
    EXPECT_TRUE(test::runUntil([&] { return below.presses == 2; }, 3000));
    EXPECT_EQ(below.presses, 2);

    // The shape turns with the ruler.
    const QPoint wasOnRuler = onScreen(250, 40);
    store->angle = 90;
    ASSERT_TRUE(test::runUntil([&] {
        return !test::takesClicksAt(input.connection(), xcb_window_t(window->winId()),
                                    window->mapFromGlobal(wasOnRuler));
    })) << "the server still has the unturned shape";
    input.click(wasOnRuler);
    EXPECT_TRUE(test::runUntil([&] { return below.presses == 3; }, 3000));
}

TEST_F(RulerWindowX11, ADragOnTheRulerMovesIt)
{
    const QPoint start = onScreen(200, 45);
    input.moveTo(start);
    input.press(1);
    for (int step = 1; step <= 10; ++step) {
        input.moveTo(start + QPoint(6 * step, 4 * step));
        test::syncWithServer();
    }
    input.release(1);
    EXPECT_TRUE(test::runUntil(
        [&] {
            return store->location.get() == Point{460, 340};
        },
        3000))
        << store->location->x << ", " << store->location->y;
    EXPECT_EQ(below.presses, 0);
}

TEST_F(RulerWindowX11, TheBadgeShowsTheLength)
{
    store->isActive = true;
    // The pointer beside the ruler where, once it is 480 points long, it lies 400 points along
    // its axis from the zero tick: past the end of the ruler as it is now.
    const QPointF grown =
        RulerView::boxTransform(store->location, store->angle, 480).map(QPointF(RulerStore::endInset + 400, -30));
    input.moveTo(window->view()->mapToGlobal(grown).toPoint());
    const auto line = [&] { return RulerInfoView::valueLine(window->view()->badgeLayout()); };
    ASSERT_TRUE(test::runUntil([&] { return line().startsWith("300px"); })) << line().toStdString();
    // The ruler grows under the still pointer, which now lies over its scale: the offset leads
    // the line.
    store->length = 480;
    ASSERT_TRUE(test::runUntil([&] { return line().startsWith("400px / 480px"); })) << line().toStdString();

    // Drawn in the primary colour, with text on it.
    const QImage image = window->view()->grab().toImage();
    const QRectF badge =
        window->view()->boxTransform().mapRect(RulerInfoView::badgeRect(window->view()->badgeLayout()));
    const auto& colors = Theme::shared().color().get();
    EXPECT_GT(test::countPixels(image, colors.primary, badge.toRect()), 200);
    EXPECT_GT(test::countPixels(image, QColor(0, 0, 0), badge.toRect(), 80), 20);
}
