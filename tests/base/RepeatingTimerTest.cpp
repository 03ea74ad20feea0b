#include "base/RepeatingTimer.h"

#include "base/Clock.h"
#include "support/RunLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace solvandra;

TEST(RepeatingTimer, TimersOfOneIntervalRunOnOneWakeUpAndEachStopsOnItsOwn)
{
    std::vector<std::string> calls;
    // Work a call hands to the run loop runs after the wake-up that made the call.
    Cancellable a = repeatingTimer(0.01, [&] {
        calls.push_back("a");
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { calls.push_back("later"); }, Qt::QueuedConnection);
    });
    // Started a few milliseconds after the first: on a clock of its own it would wake apart.
    const double start = Clock::shared().now();
    ASSERT_TRUE(test::runUntil([&] { return Clock::shared().now() - start > 0.004; }));
    Cancellable b = repeatingTimer(0.01, [&] { calls.push_back("b"); });
    Cancellable slower = repeatingTimer(0.015, [&] { calls.push_back("slower"); });
    calls.clear();
    // Both intervals run; how many times each does by then depends on the machine's load.
    ASSERT_TRUE(test::runUntil([&] {
        return std::count(calls.begin(), calls.end(), "b") >= 4
            && std::count(calls.begin(), calls.end(), "slower") >= 2;
    }));
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i] == "a") {
            EXPECT_EQ(calls[i + 1], "b") << "call " << i;
        }
    }

    // One of them stops, from inside its own call; the other goes on.
    a = repeatingTimer(0.01, [&] {
        calls.push_back("a");
        a.cancel();
    });
    calls.clear();
    ASSERT_TRUE(test::runUntil([&] { return std::count(calls.begin(), calls.end(), "b") >= 3; }));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a"), 1);

    // Once all have stopped nothing runs; a timer of a longer interval is the sentinel.
    b.cancel();
    slower.cancel();
    calls.clear();
    bool sentinel = false;
    Cancellable last = Clock::shared().after(0.05, [&] { sentinel = true; });
    ASSERT_TRUE(test::runUntil([&] { return sentinel; }));
    EXPECT_TRUE(calls.empty());
}
