#include "common/Notifier.h"
#include "common/ToolTipWindow.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

constexpr char childFlag[] = "SOLVANDRA_TWO_SCREEN_CHILD";

// A private X server with two 800 x 600 screens side by side, joined by Xinerama.
class TwoScreenServer {
public:
    TwoScreenServer()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        for (int n = 160; n < 260; ++n) {
            if (!QFile::exists(QString("/tmp/.X%1-lock").arg(n)) && !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n))) {
                display_ = QString(":%1").arg(n);
                break;
            }
        }
        if (display_.isEmpty())
            return;
        server_.start(xvfb, {display_, "+xinerama", "-screen", "0", "800x600x24", "-screen", "1", "800x600x24",
                             "-nolisten", "tcp", "-noreset"});
        const QString socket = "/tmp/.X11-unix/X" + display_.mid(1);
        ready_ = server_.waitForStarted(5000) && test::runUntil([&] { return QFile::exists(socket); }, 10000);
    }
    ~TwoScreenServer()
    {
        server_.terminate();
        if (!server_.waitForFinished(3000))
            server_.kill();
        server_.waitForFinished(3000);
    }

    bool isReady() const { return ready_; }
    QString display() const { return display_; }

private:
    QProcess server_;
    QString display_;
    bool ready_ = false;
};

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
    ASSERT_TRUE(test::runUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    test::runUntil([] { return false; }, 100);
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
    if (!qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP() << "runs only inside NotifierX11.ANoticeAppearsOnTheScreenUnderThePointer";
    const auto screens = QGuiApplication::screens();
    // Xvfb's Xinerama puts every screen at the origin; such a server has no second screen to test on.
    if (screens.size() != 2 || screens[0]->geometry().intersects(screens[1]->geometry()))
        GTEST_SKIP() << "the X server shows no two screens side by side";
    test::NoticeSettings settings;
    expectNoticeOn({1200, 200}, {800, 0, 800, 600});
    expectNoticeOn({100, 500}, {0, 0, 800, 600});
}

TEST(NotifierX11, ANoticeStandsFortyPointsAboveTheBottomOfTheServersScreen)
{
    if (qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP();
    test::NoticeSettings settings;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    expectNoticeOn(screen.center(), screen);
}

TEST(NotifierX11, ANoticeAppearsOnTheScreenUnderThePointer)
{
    TwoScreenServer server;
    if (!server.isReady())
        GTEST_SKIP() << "no second X server with two screens could be started";

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", server.display());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(childFlag, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=NotifierX11.ChildShowsANoticeOnTheScreenUnderThePointer"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (output.contains("[  SKIPPED ] 1 test"))
        GTEST_SKIP() << "this Xvfb cannot place two screens side by side; the placement on a second screen is "
                        "checked offscreen with a fake screen list";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
