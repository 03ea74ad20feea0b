/*
 * Runs the notifier against a real X server. expectNoticeOn moves the real pointer and waits until
 * Qt reports it there. It then shows a notice, waits for exposure and a server round trip, and
 * reads the window's position back through its native handle. That position must be centred within
 * a pixel on the given screen, with its bottom 40 above the screen's bottom and the whole window
 * inside the screen. The last test stacks the notice below a floating tool and compares captures
 * of what lies below the tool, with and without the notice.
 */
#include "common/Notifier.h"
#include "common/ToolTipWindow.h"
#include "platform/ScreenCoordinates.h"
#include "platform/WindowCapture.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TwoMonitors.h"
#include "support/X11Testing.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Moves the pointer, shows a notice and checks where the server has put its window: centred on
// the pointer's screen (Qt coordinates), its bottom edge 40 above the screen's.
void expectNoticeOn(QPoint pointer, QRect screen)
{
    SCOPED_TRACE(testing::Message() << "pointer " << pointer.x() << "," << pointer.y());
    auto& notifier = Notifier::shared();
    ToolTipWindow* window = notifier.window();
    QCursor::setPos(pointer);
    // Waits up to 3000 ms for the cursor move to take effect, so the notice picks its screen from
    // the new position.
    ASSERT_TRUE(test::runUntil([&] { return QCursor::pos() == pointer; }, 3000));
    notifier.show(3, Notifier::iconNotice("status-item", QString("On this screen")));
    ASSERT_TRUE(test::exposed(*window));
    test::syncWithServer();
    // Mapping the origin through the native window reads the position the window system holds, not
    // just the widget's own geometry.
    const QRect onServer(window->windowHandle()->mapToGlobal(QPoint(0, 0)), window->size());
    EXPECT_LE(std::abs(onServer.center().x() - screen.center().x()), 1) << onServer.x();
    // QRect::bottom is top plus height minus one, so the + 1 on both sides compares the real
    // bottom edges.
    EXPECT_EQ(onServer.bottom() + 1, screen.bottom() + 1 - 40);
    EXPECT_TRUE(screen.contains(onServer));
    notifier.hide();
}

} // namespace

TEST(NotifierX11, ANoticeStandsFortyPointsAboveTheBottomOfTheServersScreen)
{
    test::SharedSettings settings;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    expectNoticeOn(screen.center(), screen);
}

TEST(NotifierX11, ANoticeAppearsOnTheScreenUnderThePointer)
{
    // Returns early without failing unless a two-monitor setup is present.
    if (!test::onTwoMonitors())
        return;
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    test::SharedSettings settings;
    expectNoticeOn({2400, 300}, test::rightMonitor);
    expectNoticeOn({100, 1100}, test::leftMonitor);
}

TEST(NotifierX11, ACaptureBelowAToolNeverShowsANoticeEvenOneStackedBelowIt)
{
    test::SharedSettings settings;
    auto& notifier = Notifier::shared();
    notifier.show(3, Notifier::iconNotice("status-item", QString("Measured by nobody")));
    ToolTipWindow* notice = notifier.window();
    ASSERT_TRUE(test::exposed(*notice));
    const QRect area = test::onServer(*notice);

    // A tool over the notice, made key, and the notice put below it, as a window manager may
    // stack a tool it raises on focus.
    FloatingWindow tool(ScreenCoordinates::current().fromQt(QRectF(area.adjusted(-40, -40, 40, 40))));
    tool.makeKeyAndOrderFront();
    ASSERT_TRUE(test::exposed(tool));
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    // The values for xcb_configure_window follow the order of its mask bits, sibling first and
    // then stack mode, which puts the notice directly below the tool.
    const std::uint32_t underTool[] = {static_cast<std::uint32_t>(tool.winId()), XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, static_cast<xcb_window_t>(notice->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, underTool);
    test::syncWithServer();

    const Rect rect(area.x(), area.y(), area.width(), area.height());
    const auto below = [&] {
        // Captures the notice's area using only the on-screen windows below the tool, at nominal
        // resolution.
        return WindowCapture::shared().capture(rect, tool.windowNumber(), 1, WindowListOption::onScreenBelowWindow,
                                               WindowImageOption::nominalResolution);
    };
    const QImage withNotice = below();
    notifier.hide();
    ASSERT_TRUE(test::runUntil([&] { return !notice->isVisible(); }));
    test::syncWithServer();
    const QImage without = below();
    ASSERT_FALSE(without.isNull());
    // The capture taken while the notice lay below the tool must equal the one taken after it is
    // hidden, so the notice never appears in it.
    EXPECT_EQ(withNotice, without) << "what lies below the tool, without the notice";
}
