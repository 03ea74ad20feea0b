/*
 * Exercises the shared notifier's timing and settings under a fake clock. A shown notice is kept
 * as the last notice, with its icon, message and duration, and it hides exactly when its duration
 * has passed. A newer notice replaces it and starts its own time. Turning notifications off in the
 * preferences stops new notices but leaves the visible one up.
 */
#include "common/Notifier.h"
#include "common/PreferencesStore.h"
#include "support/FakeClock.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Notifier, ANoticeShowsItsContentAndHidesAfterItsDuration)
{
    test::SharedSettings settings;
    test::FakeClock clock;
    auto& notifier = Notifier::shared();
    // labelledValue builds a LabelledValue message, which std::get reads back below.
    notifier.show(0.05, Notifier::iconNotice("lens-tool", Notifier::labelledValue("Zoom set to", "4x")));
    ASSERT_TRUE(notifier.isShowing());
    ASSERT_TRUE(notifier.lastNotice());
    EXPECT_EQ(notifier.lastNotice()->content.icon, "lens-tool");
    EXPECT_EQ(std::get<LabelledValue>(notifier.lastNotice()->content.message), (LabelledValue{"Zoom set to", "4x"}));
    EXPECT_EQ(notifier.lastNotice()->duration, 0.05);
    // At 0.049 of the 0.05 seconds it is still showing; the next 0.001 reaches the duration and
    // hides it.
    clock.advance(0.049);
    EXPECT_TRUE(notifier.isShowing());
    clock.advance(0.001);
    EXPECT_FALSE(notifier.isShowing());
}

TEST(Notifier, ANewNoticeReplacesTheShownOneAndRestartsTheTime)
{
    test::SharedSettings settings;
    test::FakeClock clock;
    auto& notifier = Notifier::shared();
    notifier.show(0.2, Notifier::iconNotice("ruler-tool", QString("first")));
    clock.advance(0.1);
    notifier.show(0.3, Notifier::iconNotice("ruler-tool", QString("second")));
    EXPECT_EQ(std::get<QString>(notifier.lastNotice()->content.message), "second");
    // Past the first notice's time, short of the second one's.
    clock.advance(0.29);
    EXPECT_TRUE(notifier.isShowing());
    // This is 0.1 + 0.29 = 0.39 seconds after the first show, past its 0.2, and 0.29 into the
    // second's 0.3; the extra 0.01 completes 0.3.
    clock.advance(0.01);
    EXPECT_FALSE(notifier.isShowing());
}

TEST(Notifier, WithNoticesOffNothingIsShownAndAVisibleNoticeStays)
{
    test::SharedSettings settings;
    auto& notifier = Notifier::shared();
    notifier.show(5, Notifier::iconNotice("frame-tool", QString("shown")));
    const int shown = notifier.shownCount();
    PreferencesStore::shared().showNotifications = false;
    notifier.show(3, Notifier::iconNotice("frame-tool", QString("suppressed")));
    // The shown count is unchanged, so the suppressed call does not count as a show.
    EXPECT_EQ(notifier.shownCount(), shown);
    EXPECT_TRUE(notifier.isShowing());
    EXPECT_EQ(std::get<QString>(notifier.lastNotice()->content.message), "shown");
}
