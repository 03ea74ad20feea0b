#include "platform/ScreenChanges.h"

#include "support/RunLoop.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ScreenChanges, ABurstOfChangesGivesOneNoticeOnceTheScreensSettle)
{
    int notices = 0;
    Cancellable subscription = ScreenChanges::shared().screenParametersChanged().sink([&](const Void&) { ++notices; });
    for (int i = 0; i < 3; ++i)
        ScreenChanges::shared().screensDidChange();
    EXPECT_EQ(notices, 0); // not before the screens have settled
    ASSERT_TRUE(test::runUntil([&] { return notices == 1; }));

    // A later change is the sentinel: its notice comes after any the burst might still owe.
    ScreenChanges::shared().screensDidChange();
    ASSERT_TRUE(test::runUntil([&] { return notices >= 2; }));
    EXPECT_EQ(notices, 2);

    subscription.cancel();
    int others = 0;
    Cancellable sentinel = ScreenChanges::shared().screenParametersChanged().sink([&](const Void&) { ++others; });
    ScreenChanges::shared().screensDidChange();
    ASSERT_TRUE(test::runUntil([&] { return others == 1; }));
    EXPECT_EQ(notices, 2);
}
