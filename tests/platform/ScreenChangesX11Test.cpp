#include "platform/ScreenChanges.h"

#include "platform/Screens.h"
#include "support/RunLoop.h"
#include "support/TwoMonitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// The screens' names, primary first: "LEFT RIGHT".
std::string names()
{
    QStringList result;
    for (const auto& screen : Screens::list())
        result << screen.name;
    return result.join(' ').toStdString();
}

} // namespace

TEST(ScreenChangesX11, EveryChangeOfTheMonitorsGivesOneNoticeAfterItsBurst)
{
    if (!test::onTwoMonitors())
        return;
    // What each notice saw.
    std::vector<std::string> notices;
    Cancellable subscription =
        ScreenChanges::shared().screenParametersChanged().sink([&](const Void&) { notices.push_back(names()); });
    // How many signals Qt sent, to know a change was a burst.
    int signals = 0;
    QObject context;
    for (auto signal :
         {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved, &QGuiApplication::primaryScreenChanged})
        QObject::connect(qGuiApp, signal, &context, [&] { ++signals; });

    struct Change {
        QStringList xrandr;
        std::string screensAfter;
        int signalsAtLeast;
    };
    const Change changes[] = {
        {{"--delmonitor", "RIGHT"}, "LEFT", 1},
        {{"--setmonitor", "THIRD", "1280/338x1024/270+1920+0", "none"}, "LEFT THIRD", 1},
        // Without LEFT the server shows its bare output "screen" and THIRD becomes the primary:
        // a screen added, the primary changed and a screen removed, in one go.
        {{"--delmonitor", "LEFT"}, "THIRD screen", 3},
        {{"--setmonitor", "*LEFT", "1920/508x1200/317+0+0", "screen"}, "LEFT THIRD", 3},
    };
    std::vector<std::string> expected;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.xrandr.join(' ').toStdString());
        const int signalsBefore = signals;
        const size_t before = notices.size();
        ASSERT_TRUE(test::xrandr(change.xrandr));
        // Each change's notice is the sentinel for the one before: a burst that gave two
        // notices would show here as one too many.
        ASSERT_TRUE(test::runUntil([&] { return notices.size() > before; }));
        expected.push_back(change.screensAfter);
        EXPECT_EQ(notices, expected);
        EXPECT_GE(signals - signalsBefore, change.signalsAtLeast);
    }
}
