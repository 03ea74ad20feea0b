#include "common/Notifier.h"
#include "common/PreferencesStore.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Notifier, ANoticeShowsItsContentAndHidesAfterItsDuration)
{
    test::SharedSettings settings;
    auto& notifier = Notifier::shared();
    notifier.show(0.05, Notifier::iconNotice("lens-tool", Notifier::labelledValue("Zoom set to", "4x")));
    ASSERT_TRUE(notifier.isShowing());
    ASSERT_TRUE(notifier.lastNotice());
    EXPECT_EQ(notifier.lastNotice()->content.icon, "lens-tool");
    EXPECT_EQ(std::get<LabelledValue>(notifier.lastNotice()->content.message), (LabelledValue{"Zoom set to", "4x"}));
    EXPECT_EQ(notifier.lastNotice()->duration, 0.05);
    EXPECT_TRUE(test::runUntil([&] { return !notifier.isShowing(); }, 2000));
}

TEST(Notifier, ANewNoticeReplacesTheShownOneAndRestartsTheTime)
{
    test::SharedSettings settings;
    auto& notifier = Notifier::shared();
    QElapsedTimer clock;
    clock.start();
    notifier.show(0.2, Notifier::iconNotice("ruler-tool", QString("first")));
    test::runUntil([] { return false; }, 100);
    notifier.show(0.3, Notifier::iconNotice("ruler-tool", QString("second")));
    EXPECT_EQ(std::get<QString>(notifier.lastNotice()->content.message), "second");
    ASSERT_TRUE(test::runUntil([&] { return !notifier.isShowing(); }, 2000));
    // Hidden by the second notice's timer, not the first one's.
    EXPECT_GE(clock.elapsed(), 380);
}

TEST(Notifier, WithNoticesOffNothingIsShownAndAVisibleNoticeStays)
{
    test::SharedSettings settings;
    auto& notifier = Notifier::shared();
    notifier.show(5, Notifier::iconNotice("frame-tool", QString("shown")));
    const int shown = notifier.shownCount();
    PreferencesStore::shared().showNotifications = false;
    notifier.show(3, Notifier::iconNotice("frame-tool", QString("suppressed")));
    EXPECT_EQ(notifier.shownCount(), shown);
    EXPECT_TRUE(notifier.isShowing());
    EXPECT_EQ(std::get<QString>(notifier.lastNotice()->content.message), "shown");
}
