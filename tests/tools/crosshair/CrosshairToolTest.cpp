/*
 * Checks the CrosshairTool's per-screen structure in the two-screen fixture: it creates one
 * overlay window and one group store per screen in screen order, rebuilds them when screens change
 * while keeping the surviving groups and their measurements, and when closed saves the mode and
 * sensitivity, removes its pointer monitors and clock timers and closes its windows.
 */
#include "tools/crosshair/CrosshairTool.h"

#include "tools/crosshair/CrosshairTesting.h"
#include "common/Notifier.h"

#include "platform/ScreenChanges.h"

using namespace solvandra;

namespace {

using CrosshairToolTest = test::CrosshairTest;

// Sets only the pivot; these tests only need kept entries to count.
DistanceInfo kept(Point pivot)
{
    DistanceInfo info;
    info.pivot = pivot;
    return info;
}

} // namespace

TEST_F(CrosshairToolTest, OneWindowAndGroupPerScreenInScreenOrder)
{
    ASSERT_EQ(tool->windows().size(), 2u);
    ASSERT_EQ(store().groups->size(), 2u);
    EXPECT_EQ(group(0)->screenId, ScreenRegistry::screenNumber(QString("LEFT")));
    EXPECT_EQ(group(1)->screenId, ScreenRegistry::screenNumber(QString("RIGHT")));
    EXPECT_EQ(tool->windows()[0].get(), window(0));
    EXPECT_EQ(tool->windows()[1].get(), window(1));
    EXPECT_TRUE(window(0)->isVisible() && window(1)->isVisible());
}

TEST_F(CrosshairToolTest, ScreensThatGoTakeTheirMeasurementsNewOnesStartEmptyAndFramesFollow)
{
    tool->setActive(true);
    store().mode = CrosshairMode::boundingBox;
    group(0)->distances = {kept({1, 1})};
    group(1)->distances = {kept({2, 2})};
    const auto left = group(0);
    QPointer<CrosshairWindow> rightWindow = window(1);

    // RIGHT is unplugged and LEFT changes its resolution.
    screens.set({test::FakeScreens::screen(Rect(0, 0, 1024, 768), 1, 72, "LEFT")});
    ScreenChanges::shared().screensDidChange();
    // The change arrives through the shared notification and is only applied once the run loop
    // turns, so the test waits for it.
    ASSERT_TRUE(test::runUntil([&] { return store().groups->size() == 1; }));
    // The surviving group is the same object, not a copy, and it keeps its distance.
    EXPECT_EQ(group(0), left);
    EXPECT_EQ(left->distances->size(), 1u);
    EXPECT_EQ(window(0)->frame(), Rect(0, 0, 1024, 768));
    EXPECT_TRUE(!rightWindow || !rightWindow->isVisible());
    ASSERT_EQ(tool->windows().size(), 1u);

    // A screen plugged in: a new, empty group whose window takes the mouse like the others.
    screens.set({test::FakeScreens::screen(Rect(0, 0, 1024, 768), 1, 72, "LEFT"),
                 test::FakeScreens::screen(Rect(-500, 100, 500, 400), 1, 72, "THIRD")});
    // Calling the handler directly applies the change at once, so the next check needs no waiting.
    tool->screenParametersChanged();
    ASSERT_EQ(store().groups->size(), 2u);
    EXPECT_EQ(group(1)->screenId, ScreenRegistry::screenNumber(QString("THIRD")));
    EXPECT_TRUE(group(1)->distances->empty());
    ASSERT_EQ(tool->windows().size(), 2u);
    EXPECT_EQ(window(1)->frame(), Rect(-500, 100, 500, 400));
    EXPECT_TRUE(window(1)->isVisible());
    // The tool is active in the bounding-box mode, so the new overlay takes the mouse from the
    // start.
    EXPECT_FALSE(window(1)->ignoresMouseEvents());

    // The pointer on the new screen makes its group active.
    moveTo({-100, 300});
    EXPECT_EQ(store().activeGroup.get(), group(1));
}

TEST_F(CrosshairToolTest, ClosingSavesStopsFollowingThePointerAndClosesEveryWindow)
{
    store().mode = CrosshairMode::distance;
    store().sensitivity = SensitivityType::high;
    QPointer<CrosshairWindow> first = window(0);
    // Opening the tool registered global pointer monitors, which close must remove.
    ASSERT_FALSE(pointer.global.empty());
    // The notices of the two changes go by their own timer, whatever becomes of the tool.
    ASSERT_TRUE(Notifier::shared().isShowing());
    Notifier::shared().hide();
    tool->close();
    EXPECT_TRUE(pointer.global.empty());
    EXPECT_TRUE(pointer.local.empty());
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_TRUE(tool->windows().empty());
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_EQ(CrosshairStore::Keys::mode().read(), CrosshairMode::distance);
    EXPECT_EQ(CrosshairStore::Keys::sensitivity().read(), SensitivityType::high);
    tool.reset();
}
