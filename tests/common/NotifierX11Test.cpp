#include "common/Notifier.h"
#include "common/ToolTipWindow.h"
#include "support/NoticeTesting.h"
#include "support/PrivateXServer.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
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

// Runs in a child process on the two-screen server (see below); skipped everywhere else.
TEST(NotifierX11, ChildShowsANoticeOnTheScreenUnderThePointer)
{
    if (!test::isChildRun())
        GTEST_SKIP() << "runs only inside NotifierX11.ANoticeAppearsOnTheScreenUnderThePointer";
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[0]->geometry(), QRect(0, 0, 800, 600));
    ASSERT_EQ(screens[1]->geometry(), QRect(800, 0, 800, 600));
    test::SharedSettings settings;
    expectNoticeOn({1200, 200}, {800, 0, 800, 600});
    expectNoticeOn({100, 500}, {0, 0, 800, 600});
}

TEST(NotifierX11, ANoticeStandsFortyPointsAboveTheBottomOfTheServersScreen)
{
    test::SharedSettings settings;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    expectNoticeOn(screen.center(), screen);
}

TEST(NotifierX11, ANoticeAppearsOnTheScreenUnderThePointer)
{
    // One 1600 x 600 screen shown as two 800 x 600 monitors side by side, as RandR gives them.
    test::PrivateXServer server({"-screen", "0", "1600x600x24", "+extension", "RANDR", "-noreset"});
    ASSERT_TRUE(server.isReady()) << server.log().toStdString();
    const auto xrandr = [&](const QStringList& arguments) {
        return QProcess::execute("xrandr", QStringList{"--display", server.display()} + arguments) == 0;
    };
    ASSERT_TRUE(xrandr({"--setmonitor", "left", "800/211x600/159+0+0", "screen"}));
    ASSERT_TRUE(xrandr({"--setmonitor", "right", "800/211x600/159+800+0", "none"}));
    const auto run = server.runTest("NotifierX11.ChildShowsANoticeOnTheScreenUnderThePointer");
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
