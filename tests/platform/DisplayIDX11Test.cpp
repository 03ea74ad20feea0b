// Display identifiers of the test server's screens: RandR outputs, found by the screen's name.
#include "platform/DisplayID.h"

#include "platform/x11/X11Displays.h"
#include "support/RunLoop.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

bool xrandr(const QStringList& arguments) { return QProcess::execute("xrandr", arguments) == 0; }

// A RandR monitor for the length of a test; the server outlives the test.
struct Monitor {
    Monitor(const QString& name, const QString& geometry, const QString& output) : name(name)
    {
        created = xrandr({"--setmonitor", name, geometry, output});
    }
    ~Monitor() { xrandr({"--delmonitor", name}); }
    QString name;
    bool created = false;
};

} // namespace

TEST(DisplayIDX11Test, aScreenIsItsRandrOutputShowingItsArea)
{
    const auto screens = Screens::list();
    ASSERT_FALSE(screens.empty());
    const auto id = displayID(screens.front());
    ASSERT_TRUE(id.has_value()) << screens.front().name.toStdString();
    const auto area = x11DisplayArea(*id);
    ASSERT_TRUE(area.has_value());
    const QRect pixels = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(QRect(area->x, area->y, area->width, area->height), pixels);

    EXPECT_EQ(x11DisplayID("no such screen"), std::nullopt);
    EXPECT_EQ(x11DisplayArea(0), std::nullopt);
    EXPECT_EQ(x11DisplayArea(*id + 0x100000), std::nullopt); // a number that is no output
}

TEST(DisplayIDX11Test, aMonitorCountsOnlyWhereItIsExactlyOneOutput)
{
    const auto primary = displayID(Screens::list().front());
    ASSERT_TRUE(primary.has_value());
    const auto area = *x11DisplayArea(*primary);
    const QString size = QString("%1/300x%2/200").arg(area.width).arg(area.height);
    const QString half = QString("%1/150x%2/200").arg(area.width / 2).arg(area.height);
    {
        const Monitor whole("whole", size + "+0+0", area.name);
        ASSERT_TRUE(whole.created);
        EXPECT_EQ(x11DisplayID("whole"), primary);
    }
    // The same output shown as a monitor of half its width (the output leaves any other monitor
    // for it): a rule that took any output of a monitor would record the wrong area.
    {
        const Monitor left("left-half", half + "+0+0", area.name);
        ASSERT_TRUE(left.created);
        EXPECT_EQ(x11DisplayID("left-half"), std::nullopt);
    }
    const Monitor bare("bare-half", half + "+0+0", "none");
    ASSERT_TRUE(bare.created);
    EXPECT_EQ(x11DisplayID("bare-half"), std::nullopt);
}
