#include "tools/ruler/CaliperResizeModifier.h"

#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/TestSettings.h"
#include "tools/ruler/CaliperJawView.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

struct Env {
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen({0, 0, 800, 600})}};
    test::FakePointerSource pointer;
};

} // namespace

TEST(CaliperResizeModifier, StartsAfterFivePointsThenKeepsTheHandleUnderThePointer)
{
    Env env;
    RulerStore store;
    CaliperResizeModifier trailing(CaliperSide::trailing, store);
    trailing.began({7, 30});
    trailing.changed({10, 33}, 0); // 4.2 points away
    EXPECT_EQ(store.length.get(), 300);
    EXPECT_FALSE(trailing.hasStarted());

    // The pointer 40 points further along: the handle, now 40 points further, is under it again,
    // so the next report in its moved space says the pointer has not moved relative to it.
    trailing.changed({47, 30}, 0);
    EXPECT_EQ(store.length.get(), 340);
    trailing.changed({7, 30}, 0);
    EXPECT_EQ(store.length.get(), 340) << "a cumulative translation would double the motion";
    // Across the axis nothing changes.
    trailing.changed({7, 80}, 0);
    EXPECT_EQ(store.length.get(), 340);
    trailing.ended();
    EXPECT_FALSE(trailing.isActive());
}

TEST(CaliperResizeModifier, TheLeadingHandleLengthensOutwardsAndStopsAtZero)
{
    Env env;
    RulerStore store;
    CaliperResizeModifier leading(CaliperSide::leading, store);
    leading.began({7, 30});
    leading.changed({-33, 30}, 0);
    EXPECT_EQ(store.length.get(), 340);
    EXPECT_EQ(store.location->x, 380);
    leading.changed({7 + 1000, 30}, 0);
    EXPECT_EQ(store.length.get(), 0);
}

TEST(CaliperResizeModifier, ShiftSnapsToWholeSmallTicks)
{
    Env env;
    RulerStore store;
    CaliperResizeModifier trailing(CaliperSide::trailing, store);
    trailing.began({7, 30});
    trailing.changed({14, 30}, modifier::shift | modifier::command);
    EXPECT_EQ(store.length.get(), 305);
}

TEST(CaliperJawView, UprightEdgeOnTheEndOfTheScale)
{
    const QPainterPath trailing = CaliperJawView::shape(CaliperSide::trailing);
    const QPainterPath leading = CaliperJawView::shape(CaliperSide::leading);
    // Trailing: upright edge on the left (the scale's end), slanting down to the right.
    EXPECT_TRUE(trailing.contains(QPointF(1, 18)));
    EXPECT_FALSE(trailing.contains(QPointF(13, 2)));
    // Leading: mirrored, upright edge on the right (the scale's zero).
    EXPECT_TRUE(leading.contains(QPointF(13, 18)));
    EXPECT_FALSE(leading.contains(QPointF(1, 2)));
    EXPECT_EQ(leading.boundingRect(), QRectF(0, 0, 14, 20));
}
