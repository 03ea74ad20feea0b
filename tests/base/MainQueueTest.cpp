/*
 * Checks mainqueue::async: nothing runs at once, one run loop pass runs the work queued before it
 * in queue order, and work queued during that pass waits for the next pass.
 */
#include "base/MainQueue.h"
#include "support/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

TEST(MainQueue, WorkRunsOnALaterPassInOrderAndWorkItQueuesWaitsForTheNext)
{
    std::vector<std::string> log;
    mainqueue::async([&] {
        log.push_back("first");
        mainqueue::async([&] { log.push_back("nested"); });
    });
    mainqueue::async([&] { log.push_back("second"); });
    EXPECT_TRUE(log.empty());

    test::runOnePass();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    test::runOnePass();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "nested"}));
}
