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

TEST(DisplayIDX11Test, aMonitorWithoutAnOutputOfItsOwnIsPlacedOnTheOutputThatShowsIt)
{
    const auto primary = displayID(Screens::list().front());
    ASSERT_TRUE(primary.has_value());
    const auto area = *x11DisplayArea(*primary);
    const int halfWidth = area.width / 2, halfHeight = area.height / 2;
    // The upper right quarter of the output's picture, and a monitor reaching past its edge.
    const Monitor quarter("upper-right",
                          QString("%1/150x%2/100+%3+0").arg(halfWidth).arg(halfHeight).arg(area.x + halfWidth), "none");
    const Monitor beyond(
        "beyond", QString("%1/150x%2/100+%3+0").arg(halfWidth).arg(halfHeight).arg(area.x + area.width - 10), "none");
    ASSERT_TRUE(quarter.created && beyond.created);
    const auto screenNamed = [](const QString& name, double scale) {
        return ScreenInfo{Rect(0, 0, 10, 10), scale, 72, name};
    };

    // Points from the picture's lower-left corner: half the width across, the lower half below it.
    EXPECT_EQ(displayPlacement(screenNamed("upper-right", 1)),
              (DisplayPlacement{*primary, {double(halfWidth), double(area.height - halfHeight)}}));
    EXPECT_EQ(displayPlacement(screenNamed("upper-right", 2)),
              (DisplayPlacement{*primary, {halfWidth / 2.0, (area.height - halfHeight) / 2.0}}));
    // Whole outputs stay their own pictures; no output shows all of a monitor past its edge.
    EXPECT_EQ(displayPlacement(screenNamed(area.name, 1)), (DisplayPlacement{*primary, {0, 0}}));
    EXPECT_EQ(displayPlacement(screenNamed("beyond", 1)), std::nullopt);
    EXPECT_EQ(displayPlacement(screenNamed("no such screen", 1)), std::nullopt);
}
