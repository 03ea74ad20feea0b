#include "common/NextPassRefresh.h"

#include "base/MainQueue.h"
#include "support/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// Runs one pass with a sentinel queued after everything scheduled so far, so that "it did not
// run" is read only once the pass has really happened.
void runOnePassToTheEnd()
{
    bool sentinel = false;
    mainqueue::async([&] { sentinel = true; });
    test::runOnePass();
    ASSERT_TRUE(sentinel);
}

} // namespace

TEST(NextPassRefresh, SchedulesInOnePassGiveOneRefreshOnTheNextPass)
{
    QObject owner;
    int refreshes = 0;
    NextPassRefresh refresh(&owner, [&] { ++refreshes; });
    refresh.schedule();
    refresh.schedule();
    refresh.schedule();
    EXPECT_EQ(refreshes, 0);
    runOnePassToTheEnd();
    EXPECT_EQ(refreshes, 1);
    runOnePassToTheEnd();
    EXPECT_EQ(refreshes, 1);

    // Once it has run, the next schedule gives another refresh.
    refresh.schedule();
    runOnePassToTheEnd();
    EXPECT_EQ(refreshes, 2);
}

TEST(NextPassRefresh, AScheduleDuringTheRefreshRunsOnTheFollowingPass)
{
    QObject owner;
    int refreshes = 0;
    std::unique_ptr<NextPassRefresh> refresh;
    refresh = std::make_unique<NextPassRefresh>(&owner, [&] {
        if (++refreshes == 1)
            refresh->schedule();
    });
    refresh->schedule();
    runOnePassToTheEnd();
    EXPECT_EQ(refreshes, 1);
    runOnePassToTheEnd();
    EXPECT_EQ(refreshes, 2);
}

TEST(NextPassRefresh, NothingRunsOnceItsOwnerIsGone)
{
    struct Owner : QObject {
        explicit Owner(int& refreshes) : refreshes(refreshes) {}
        int& refreshes;
        NextPassRefresh refresh{this, [this] { ++refreshes; }};
    };
    int refreshes = 0;
    auto owner = std::make_unique<Owner>(refreshes);
    owner->refresh.schedule();
    owner.reset();
    runOnePassToTheEnd();
    EXPECT_EQ(refreshes, 0);
}
