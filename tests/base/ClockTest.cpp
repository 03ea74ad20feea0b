#include "base/Clock.h"

#include "support/FakeClock.h"
#include "support/RunLoop.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Clock, TheRunLoopsTimersFireOnceOrUntilCancelledAndCancelledOnesNever)
{
    Clock& clock = Clock::shared();
    const double start = clock.now();
    int once = 0, cancelled = 0, repeated = 0, scheduled = 0;
    Cancellable single = clock.after(0.01, [&] { ++once; });
    Cancellable stopped = clock.after(0.01, [&] { ++cancelled; });
    stopped.cancel();
    Cancellable repeating = clock.every(0.005, [&] { ++repeated; });
    clock.schedule(0.02, [&] { ++scheduled; }); // nothing holds it
    // A later timer is the sentinel that the cancelled one had its chance; the repeating one
    // fires again (on a loaded machine a late repeating timer fires once for the ticks it missed,
    // so its count is waited for, not read at the sentinel).
    bool sentinel = false;
    Cancellable last = clock.after(0.05, [&] { sentinel = true; });
    ASSERT_TRUE(test::runUntil([&] { return sentinel && repeated >= 2; }));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(scheduled, 1);
    repeating.cancel();
    const int after = repeated;
    sentinel = false;
    last = clock.after(0.03, [&] { sentinel = true; });
    ASSERT_TRUE(test::runUntil([&] { return sentinel; }));
    EXPECT_EQ(repeated, after);
    EXPECT_GE(clock.now() - start, 0.08);
}

TEST(Clock, AnInstalledClockRunsDueTimersInOrderAsTimeIsAdvanced)
{
    test::FakeClock fake;
    ASSERT_EQ(&Clock::shared(), &fake);
    std::vector<std::string> fired;
    Cancellable tick = Clock::shared().every(0.1, [&] { fired.push_back("tick"); });
    Clock::shared().schedule(0.15, [&] { fired.push_back("once"); });
    Cancellable dropped = Clock::shared().after(0.05, [&] { fired.push_back("dropped"); });
    dropped.cancel();
    fake.advance(0.25);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "once", "tick"}));
    EXPECT_EQ(fake.pendingCount(), 1);
}
