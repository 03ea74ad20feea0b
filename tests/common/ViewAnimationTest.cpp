/*
 * Tests ViewAnimation, which turns elapsed time on the fake clock into a progress value between 0
 * and 1 through a chosen curve. It calls the step callback on each tick while running. Progress
 * reads 1 at rest, drops to 0 on start(), and returns to exactly 1 when the duration ends, after
 * which no timer stays pending. The spring curve is also checked directly through
 * ViewAnimation::spring.
 */
#include "common/ViewAnimation.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ViewAnimation, EaseOutRunsFastFirstAndEndsAtOneWithALastStep)
{
    test::FakeClock clock;
    int steps = 0;
    ViewAnimation animation(0.2, ViewAnimation::Curve::easeOut, [&] { ++steps; });
    // An animation that was never started reports the finished value.
    EXPECT_EQ(animation.progress(), 1);
    animation.start();
    EXPECT_TRUE(animation.isRunning());
    EXPECT_EQ(animation.progress(), 0);
    // Halfway through 0.2 seconds, ease-out must already be between 0.6 and 0.9, and at least five
    // steps must have run.
    clock.advance(0.1);
    // Halfway in time, well past halfway in value.
    EXPECT_GT(animation.progress(), 0.6);
    EXPECT_LT(animation.progress(), 0.9);
    EXPECT_GE(steps, 5);
    // 0.1 + 0.11 = 0.21 is past the duration, so the animation has stopped at exactly 1.
    clock.advance(0.11);
    EXPECT_FALSE(animation.isRunning());
    EXPECT_EQ(animation.progress(), 1);
    const int last = steps;
    clock.advance(1);
    EXPECT_EQ(steps, last);
    // No further steps happen and no timer is left queued on the clock once the animation ends.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(ViewAnimation, EaseInOutIsSymmetric)
{
    test::FakeClock clock;
    ViewAnimation animation(ViewAnimation::defaultDuration, ViewAnimation::Curve::easeInOut, {});
    animation.start();
    clock.advance(ViewAnimation::defaultDuration / 4);
    const double quarter = animation.progress();
    clock.advance(ViewAnimation::defaultDuration / 2);
    EXPECT_LT(quarter, 0.25);
    // Symmetry means progress at three quarters equals 1 minus progress at one quarter, and the
    // quarter value is below 0.25 because the curve starts slowly.
    EXPECT_NEAR(animation.progress(), 1 - quarter, 0.01);
}

TEST(ViewAnimation, TheSpringOvershootsALittleAndASpringOfHalfTheDurationRunsTwiceAsFast)
{
    test::FakeClock clock;
    ViewAnimation own(ViewAnimation::springDuration, ViewAnimation::Curve::spring, [] {});
    ViewAnimation doubled(ViewAnimation::springDuration / 2, ViewAnimation::Curve::spring, [] {});
    own.start();
    doubled.start();
    EXPECT_EQ(own.progress(), 0);
    double peak = 0;
    for (int i = 0; i < 30; ++i) {
        clock.advance(0.01);
        peak = std::max(peak, own.progress());
        // The same curve, twice as far along.
        EXPECT_NEAR(doubled.progress(), ViewAnimation::spring(2 * 0.01 * (i + 1)), 1e-9) << i;
    }
    EXPECT_NEAR(own.progress(), ViewAnimation::spring(0.3), 1e-9);
    clock.advance(0.5);
    EXPECT_FALSE(own.isRunning());
    EXPECT_EQ(own.progress(), 1);
    // Samples the rest of the spring's own duration after 0.3 seconds, so the peak covers the
    // whole curve.
    for (double t = 0.3; t < ViewAnimation::springDuration; t += 0.01)
        peak = std::max(peak, ViewAnimation::spring(t));
    // The spring overshoots past 1 but by less than 5 percent, and it starts and ends exactly at 0
    // and 1.
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.05);
    EXPECT_EQ(ViewAnimation::spring(0), 0);
    EXPECT_EQ(ViewAnimation::spring(ViewAnimation::springDuration), 1);
}
