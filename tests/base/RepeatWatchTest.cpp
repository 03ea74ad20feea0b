/*
 * Tests RepeatWatch, which follows an ObjectWillChange and chosen Published values. onlyRepeats is
 * true only when every announcement since the last call came from assigning a watched value its
 * current value again. Each call starts the count afresh.
 */
#include "base/RepeatWatch.h"

#include <gtest/gtest.h>

#include <string>

using namespace solvandra;

namespace {

// An observable object with a watched property and one that is not.
struct Model {
    ObjectWillChange objectWillChange;
    Published<std::string> frame{"a", &objectWillChange};
    Published<int> zoom{1, &objectWillChange};
};

} // namespace

TEST(RepeatWatch, OnlyAnnouncementsThatAssignedWatchedValuesAgainAreRepeats)
{
    Model model;
    RepeatWatch watch;
    watch.follow(model.objectWillChange);
    watch.watch(model.frame);
    EXPECT_FALSE(watch.onlyRepeats()) << "nothing announced: nothing to skip";

    model.frame = "a";
    model.frame = "a";
    EXPECT_TRUE(watch.onlyRepeats());
    EXPECT_FALSE(watch.onlyRepeats()) << "each look starts afresh";

    model.frame = "a";
    model.frame = "b";
    EXPECT_FALSE(watch.onlyRepeats()) << "one new value among repeats";

    model.zoom = 1;
    EXPECT_FALSE(watch.onlyRepeats()) << "an unwatched property, even unchanged";

    model.frame = "b";
    EXPECT_TRUE(watch.onlyRepeats());
}
