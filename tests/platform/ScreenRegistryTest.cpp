/*
 * Checks that ScreenRegistry gives each screen a number of its own that stays the same through
 * changes of frame and scale, and through removal and return. FakeScreens substitutes the screen
 * list the registry sees, and `set` swaps it mid-test. `screen(number)` looks a number up in the
 * current list.
 */
#include "platform/ScreenRegistry.h"

#include "support/FakeScreens.h"

#include <gtest/gtest.h>

using namespace solvandra;
using test::FakeScreens;

TEST(ScreenRegistry, EachScreenKeepsItsOwnNumberWhateverHappensToItsFrame)
{
    const ScreenInfo built = FakeScreens::screen({0, 0, 1440, 900}, 2, 110, "Built-in");
    const ScreenInfo external = FakeScreens::screen({1440, 0, 2560, 1440}, 1, 109, "External");
    FakeScreens screens({built, external});

    const int first = ScreenRegistry::screenNumber(built);
    const int second = ScreenRegistry::screenNumber(external);
    EXPECT_NE(first, second);
    EXPECT_NE(first, ScreenRegistry::placeholderNumber);
    EXPECT_NE(second, ScreenRegistry::placeholderNumber);
    EXPECT_EQ(ScreenRegistry::screenNumber(built), first);

    // A new resolution, a new place, unplugged and back: the same screen, the same number.
    const ScreenInfo resized = FakeScreens::screen({0, 0, 1280, 800}, 1, 72, "Built-in");
    // The external screen moves to negative x, and the built-in screen changes size and scale, all
    // in one change.
    screens.set({FakeScreens::screen({-2560, 0, 2560, 1440}, 1, 109, "External"), resized});
    EXPECT_EQ(ScreenRegistry::screenNumber(resized), first);
    // The lookup returns the screen's current frame, not the one it had when numbered.
    EXPECT_EQ(ScreenRegistry::screen(first)->frame, (Rect{0, 0, 1280, 800}));
    screens.set({resized});
    // An unplugged screen's number finds nothing, but the number is kept.
    EXPECT_FALSE(ScreenRegistry::screen(second));
    screens.set({resized, external});
    EXPECT_EQ(ScreenRegistry::screen(second), external);

    // A screen never seen before gets a number of its own.
    const ScreenInfo projector = FakeScreens::screen({0, 900, 1024, 768}, 1, 72, "Projector");
    const int third = ScreenRegistry::screenNumber(projector);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    // The placeholder number never matches any screen.
    EXPECT_FALSE(ScreenRegistry::screen(ScreenRegistry::placeholderNumber));
}
