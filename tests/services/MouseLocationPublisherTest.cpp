/*
 * Drives the location publisher through a fake pointer source. The fake keeps the installed global
 * and local monitors in token-keyed maps, records removed tokens in order and lets a test move the
 * pointer. Each subscription gets its own pair of monitors. Cancelling, or dropping the
 * cancellable or the subscription, removes them and stops delivery, even through handlers copied
 * out beforehand.
 */
#include "services/MouseLocationPublisher.h"

#include "support/FakePointerSource.h"

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

class MouseLocationPublisherTest : public ::testing::Test {
protected:
    test::FakePointerSource pointer; // declared first: outlives every subscription below
    MouseLocationPublisher publisher;
};

} // namespace

TEST_F(MouseLocationPublisherTest, EachSubscriptionInstallsItsOwnGlobalAndLocalMonitors)
{
    auto first = publisher.sink([](Point) {});
    EXPECT_EQ(pointer.global.size(), 1u);
    EXPECT_EQ(pointer.local.size(), 1u);
    auto second = publisher.sink([](Point) {});
    // Two subscriptions, each with a global and a local monitor: monitors are never shared between
    // subscriptions.
    EXPECT_EQ(pointer.global.size() + pointer.local.size(), 4u);

    // These are the lowest tokens in map order, which the expectation below ties to the first
    // subscription.
    const auto globalToken = pointer.global.begin()->first;
    const auto localToken = pointer.local.begin()->first;
    first.cancel();
    EXPECT_EQ(pointer.global.size() + pointer.local.size(), 2u);
    // The global monitor goes first, then the local one.
    EXPECT_EQ(pointer.removed, (std::vector<PointerSource::Token>{globalToken, localToken}));
}

TEST_F(MouseLocationPublisherTest, MotionAnywhereDeliversTheCurrentLocationToEverySubscriber)
{
    std::vector<Point> a, b;
    auto first = publisher.sink([&](Point p) { a.push_back(p); });
    auto second = publisher.sink([&](Point p) { b.push_back(p); });
    EXPECT_TRUE(a.empty()); // nothing at subscription time: locations come with motion

    pointer.move({10, 20}); // over another application's window
    // Both kinds of move reach every subscriber, whichever monitor sees them.
    pointer.move({30, 40}, /*overOwnWindow*/ true);
    EXPECT_EQ(a, (std::vector<Point>{{10, 20}, {30, 40}}));
    EXPECT_EQ(b, a);

    first.cancel();
    pointer.move({50, 60});
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.back(), (Point{50, 60}));
}

TEST_F(MouseLocationPublisherTest, NothingArrivesAfterCancelNotEvenFromEventsAlreadyUnderway)
{
    int received = 0;
    // Made without the publisher: creating it installs the monitors on the shared pointer source,
    // which here is the fake.
    auto subscription = MouseLocationSubscription::create([&](Point) { ++received; });
    // Handlers the platform has already picked up for an event in flight.
    auto global = pointer.global.begin()->second;
    auto local = pointer.local.begin()->second;
    subscription->cancel();
    EXPECT_TRUE(subscription->isCancelled());
    EXPECT_TRUE(pointer.global.empty());
    EXPECT_TRUE(pointer.local.empty());
    // Calling the grabbed handlers after cancel must not reach the callback.
    global();
    local();
    EXPECT_EQ(received, 0);
    subscription->cancel(); // twice is harmless
    // The second cancel removed nothing more.
    EXPECT_EQ(pointer.removed.size(), 2u);
}

TEST_F(MouseLocationPublisherTest, ReleasingTheCancellableOrTheSubscriptionStopsDelivery)
{
    int received = 0;
    {
        // Destroying the cancellable at the end of this block cancels just as cancel() does.
        auto cancellable = publisher.sink([&](Point) { ++received; });
        pointer.move({1, 1});
    }
    EXPECT_TRUE(pointer.global.empty());
    pointer.move({2, 2});
    EXPECT_EQ(received, 1);

    // A monitor never keeps its subscription alive.
    auto subscription = MouseLocationSubscription::create([&](Point) { ++received; });
    auto handler = pointer.global.begin()->second;
    subscription.reset();
    // Called after the subscription's last owner is gone, it delivers nothing, so received stays
    // at 1 from the first block.
    handler();
    EXPECT_EQ(received, 1);
}

TEST_F(MouseLocationPublisherTest, ASubscriberMayCancelItselfWhileReceiving)
{
    std::vector<Point> seen;
    // Declared before assignment so the callback can capture it by reference and cancel from
    // inside its own delivery.
    Cancellable cancellable;
    cancellable = publisher.sink([&](Point p) {
        seen.push_back(p);
        cancellable.cancel();
    });
    pointer.move({5, 5});
    pointer.move({6, 6});
    EXPECT_EQ(seen, (std::vector<Point>{{5, 5}}));
}

TEST_F(MouseLocationPublisherTest, WorksWithThePublisherOperators)
{
    std::vector<double> xs;
    auto cancellable =
        publisher.publisher().removeDuplicates().map([](const Point& p) { return p.x; }).sink([&](const double& x) {
            xs.push_back(x);
        });
    pointer.move({1, 1});
    pointer.move({1, 1});
    pointer.move({2, 1});
    EXPECT_EQ(xs, (std::vector<double>{1, 2}));
}

TEST_F(MouseLocationPublisherTest, SubscriptionsHaveDistinctIdentities)
{
    auto a = MouseLocationSubscription::create([](Point) {});
    auto b = MouseLocationSubscription::create([](Point) {});
    // Each created subscription has its own combine identifier, even when the callbacks are equal.
    EXPECT_NE(a->combineIdentifier(), b->combineIdentifier());
}
