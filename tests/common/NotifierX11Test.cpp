#include "common/Notifier.h"
#include "common/ToolTipWindow.h"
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
    ASSERT_TRUE(test::runUntil([&] { return QCursor::pos() == pointer; }, 3000));
    notifier.show(3, Notifier::iconNotice("status-item", QString("On this screen")));
    ASSERT_TRUE(test::exposed(*window));
    test::syncWithServer();
    const QRect onServer(window->windowHandle()->mapToGlobal(QPoint(0, 0)), window->size());
    EXPECT_LE(std::abs(onServer.center().x() - screen.center().x()), 1) << onServer.x();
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
    if (!test::onTwoMonitors())
        return;
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    test::SharedSettings settings;
    expectNoticeOn({2400, 300}, test::rightMonitor);
    expectNoticeOn({100, 1100}, test::leftMonitor);
}
