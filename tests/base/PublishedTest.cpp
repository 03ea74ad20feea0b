/*
 * Tests Published and the pieces around it: subscriptions held by Cancellable, ObjectWillChange
 * announcements, the removeDuplicates, map and receiveOnMain stages, and PassthroughSubject. A
 * Published value tells its subscribers about each assignment. Delivery is synchronous and comes
 * before the stored value changes, unless receiveOnMain defers it to a later run loop pass.
 */
#include "base/Published.h"
#include "support/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

// A new sink is called at once with the current value, and each assignment delivers even when
// equal, so assigning 2 twice gives two calls.
TEST(Published, SinkGetsCurrentValueThenEveryAssignmentIncludingEqualOnes)
{
    Published<int> value{1};
    std::vector<int> seen;
    auto subscription = value.sink([&](const int& v) { seen.push_back(v); });
    value = 2;
    value = 2;
    value = 3;
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(value.get(), 3);
}

// During delivery get still returns the old value; only the sink's argument carries the new one.
TEST(Published, SubscribersSeeNewValueBeforeTheFieldChanges)
{
    Published<std::string> name{"old"};
    std::vector<std::string> fieldDuringDelivery;
    auto subscription = name.sink([&](const std::string&) { fieldDuringDelivery.push_back(name.get()); });
    name = "new";
    EXPECT_EQ(fieldDuringDelivery, (std::vector<std::string>{"old", "old"}));
    EXPECT_EQ(name.get(), "new");
}

// The shared ObjectWillChange fires before an assignment's delivery, but not before the current
// value a new sink gets.
TEST(Published, WillChangeIsAnnouncedBeforeEachDelivery)
{
    ObjectWillChange willChange;
    Published<int> value{0, &willChange};
    std::vector<std::string> order;
    auto a = willChange.sink([&](const Void&) { order.push_back("will"); });
    auto b = value.sink([&](const int& v) { order.push_back("value " + std::to_string(v)); });
    value = 5;
    EXPECT_EQ(order, (std::vector<std::string>{"value 0", "will", "value 5"}));
}

// Both cancel and destroying the Cancellable end the subscription; each sink had been called once,
// when subscribed, before value = 1.
TEST(Published, CancelAndDestroyStopDelivery)
{
    Published<int> value{0};
    int cancelledCount = 0;
    int destroyedCount = 0;
    Cancellable cancelled = value.sink([&](const int&) { ++cancelledCount; });
    {
        Cancellable scoped = value.sink([&](const int&) { ++destroyedCount; });
    }
    cancelled.cancel();
    value = 1;
    EXPECT_EQ(cancelledCount, 1);
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_FALSE(cancelled.isActive());
}

// Cancelling from inside delivery stops later calls: the sink gets 0 on subscribing and 1, then
// cancels, so 2 is not delivered and calls is 2. Cancelling after the Published is destroyed does
// nothing.
TEST(Published, SinkMayCancelItselfAndOutliveThePublisher)
{
    Cancellable self;
    int calls = 0;
    {
        Published<int> value{0};
        self = value.sink([&](const int& v) {
            ++calls;
            if (v == 1)
                self.cancel();
        });
        value = 1;
        value = 2;
    }
    EXPECT_EQ(calls, 2);
    self.cancel(); // the publisher is gone: nothing happens
}

// The published values are the initial 1, then 1, 2, 2, 1, 1; removeDuplicates drops each value
// equal to the last one it passed on, leaving 1, 2, 1, which map turns into text.
TEST(Published, RemoveDuplicatesAndMap)
{
    Published<int> value{1};
    std::vector<std::string> seen;
    auto subscription = value.publisher()
                            .removeDuplicates()
                            .map([](const int& v) { return "#" + std::to_string(v); })
                            .sink([&](const std::string& text) { seen.push_back(text); });
    for (int v : {1, 2, 2, 1, 1})
        value = v;
    EXPECT_EQ(seen, (std::vector<std::string>{"#1", "#2", "#1"}));
}

// receiveOnMain queues every value, the initial one included, and one pass delivers them in order;
// a value still queued at cancel is dropped.
TEST(Published, ReceiveOnMainDeliversOnALaterPassAndNotAfterCancel)
{
    Published<int> value{7};
    std::vector<int> seen;
    auto subscription = value.publisher().receiveOnMain().sink([&](const int& v) { seen.push_back(v); });
    value = 8;
    EXPECT_TRUE(seen.empty()); // nothing synchronously, not even the current value
    test::runOnePass();
    EXPECT_EQ(seen, (std::vector<int>{7, 8}));

    value = 9;
    subscription.cancel();
    test::runOnePass();
    EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

// A PassthroughSubject keeps no value, so a new sink gets nothing until the next send, and equal
// sends are each delivered.
TEST(Published, PassthroughSubjectHasNoCurrentValue)
{
    PassthroughSubject<int> subject;
    subject.send(1);
    std::vector<int> seen;
    auto subscription = subject.sink([&](const int& v) { seen.push_back(v); });
    subject.send(2);
    subject.send(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}
