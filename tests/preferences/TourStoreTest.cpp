#include "preferences/TourStore.h"

#include "base/Animation.h"
#include "preferences/TourSlide.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace solvandra;

namespace {

// Every value the store publishes for index, with the animation it came with.
struct IndexWatch {
    explicit IndexWatch(TourStore& store)
        : subscription(store.index.sink([this](const int& value) {
              seen.push_back({value, currentAnimation()});
          }))
    {
        seen.clear(); // the current value on subscribing
    }
    struct Move {
        int index;
        std::optional<Animation> animation;
    };
    std::vector<Move> seen;
    Cancellable subscription;
};

} // namespace

TEST(TourStore, StartsOnTheFirstSlideOfTheTabItIsGivenAndPublishesTheTab)
{
    for (TourTab tab : {TourTab::welcome, TourTab::whatsNew}) {
        const TourStore store(tab);
        EXPECT_EQ(store.index.get(), 0);
        EXPECT_FALSE(store.isActive.get());
        EXPECT_EQ(store.tab.get(), tab);
    }
}

TEST(TourStore, NextElevenTimesFromTheFirstSlideStopsAtTheLast)
{
    TourStore store(TourTab::welcome);
    IndexWatch watch(store);
    for (int i = 0; i < 11; ++i)
        store.next();
    EXPECT_EQ(store.index.get(), 10);
    ASSERT_EQ(watch.seen.size(), 10u); // the eleventh call published nothing
    for (std::size_t i = 0; i < watch.seen.size(); ++i) {
        EXPECT_EQ(watch.seen[i].index, static_cast<int>(i) + 1);
        // Every move is animated with an ease-out curve, so the strip and the dots slide.
        ASSERT_TRUE(watch.seen[i].animation);
        EXPECT_EQ(watch.seen[i].animation->curve, Animation::Curve::easeOut);
        EXPECT_GT(watch.seen[i].animation->duration, 0);
    }
    EXPECT_FALSE(currentAnimation()); // nothing outside the moves is animated
}

TEST(TourStore, PreviousStopsAtTheFirstSlide)
{
    TourStore store(TourTab::welcome);
    store.index = 2;
    IndexWatch watch(store);
    store.previous();
    store.previous();
    store.previous();
    EXPECT_EQ(store.index.get(), 0);
    ASSERT_EQ(watch.seen.size(), 2u);
    EXPECT_EQ(watch.seen[1].index, 0);
    EXPECT_TRUE(watch.seen[1].animation);
}

TEST(TourStore, SelectGoesStraightToAnySlideAndIgnoresPositionsOutsideThem)
{
    TourStore store(TourTab::welcome);
    IndexWatch watch(store);
    store.select(7);
    EXPECT_EQ(store.index.get(), 7);
    store.select(7); // the slide shown: published again, nothing moves
    store.select(tourSlideCount);
    store.select(-1);
    EXPECT_EQ(store.index.get(), 7);
    ASSERT_EQ(watch.seen.size(), 2u);
    EXPECT_TRUE(watch.seen[0].animation);
}
