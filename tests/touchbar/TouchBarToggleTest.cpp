/*
 * Tests a toggle bound to a flag, with time driven by a fake clock. Turning on first flashes the
 * pressed state, then acts 0.2 s after the tap. Turning off acts at once. A toggle action runs in
 * place of inverting the flag. Scheduled steps still run after the toggle is deleted.
 */
#include "touchbar/TouchBarToggle.h"

#include "common/Theme.h"
#include "support/FakeClock.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarItemView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// A toggle over a flag of the test's own, on screen, with time standing still until the test moves it.
struct ToggleOnDesk {
    // The flag is set before the toggle is built, so the toggle starts in the requested state. A
    // null onToggle leaves the toggle to invert the flag itself.
    explicit ToggleOnDesk(bool on, std::function<void()> onToggle = nullptr)
    {
        flag = on;
        toggle = new TouchBarToggle(TouchBarItemView::barEnvironment(), Binding<bool>::to(flag), std::move(onToggle),
                                    new touchbar::Text("Pin", 16));
        host = std::make_unique<test::ViewHost>(toggle);
    }

    // Declared first, the clock exists before the toggle schedules anything and is destroyed last.
    test::FakeClock clock;
    Published<bool> flag;
    TouchBarToggle* toggle;
    std::unique_ptr<test::ViewHost> host;
};

} // namespace

TEST(TouchBarToggle, TurningOnFlashesThenActsAfterTwoTenths)
{
    ToggleOnDesk desk(false);
    const QColor resting = Theme::shared().color()->touchBarControl;
    const QColor selected = Theme::shared().color()->touchBarSelectedControl;
    ASSERT_NE(resting, selected);
    EXPECT_TRUE(test::sameColor(desk.host->pixel({4, 15}), resting));

    test::click(desk.toggle, QPoint(10, 15));
    EXPECT_TRUE(desk.toggle->isPressed());
    EXPECT_FALSE(desk.flag.get());

    desk.clock.advance(0.05);
    EXPECT_TRUE(desk.toggle->isPressed());
    EXPECT_FALSE(desk.flag.get());
    EXPECT_TRUE(test::sameColor(desk.host->pixel({4, 15}), selected)); // the flash shows the selected fill

    desk.clock.advance(0.1); // 0.15 s after the tap
    // By 0.15 s the flash is over and the fill is back to resting, yet the flag has still not
    // changed.
    EXPECT_FALSE(desk.toggle->isPressed());
    EXPECT_FALSE(desk.flag.get());
    EXPECT_TRUE(test::sameColor(desk.host->pixel({4, 15}), resting));

    // The checks at 0.19 s and 0.21 s bracket the 0.2 s delay, which pins down when the flag
    // changes.
    desk.clock.advance(0.04); // 0.19 s
    EXPECT_FALSE(desk.flag.get());
    desk.clock.advance(0.02); // 0.21 s
    EXPECT_TRUE(desk.flag.get());
    EXPECT_FALSE(desk.toggle->isPressed());
    EXPECT_TRUE(test::sameColor(desk.host->pixel({4, 15}), selected));
}

TEST(TouchBarToggle, TurningOffActsAtOnceWithoutAFlash)
{
    ToggleOnDesk desk(true);
    test::click(desk.toggle, QPoint(10, 15));
    EXPECT_FALSE(desk.flag.get());
    EXPECT_FALSE(desk.toggle->isPressed());
    // Nothing is left pending on the clock, because turning off schedules no later step.
    EXPECT_EQ(desk.clock.pendingCount(), 0);
}

TEST(TouchBarToggle, ADoubleTapRunsBothTapsAndEndsOff)
{
    ToggleOnDesk desk(false);
    int pressedChanges = 0;
    bool lastPressed = false;
    // Polls isPressed after each step and counts its changes. A count of 4 means two separate
    // flashes, each pressed and then released.
    const auto watch = [&] {
        if (desk.toggle->isPressed() != lastPressed) {
            lastPressed = desk.toggle->isPressed();
            ++pressedChanges;
        }
    };
    std::vector<bool> flagValues;
    // The expected list starts with false, so the sink reports the current value before any
    // change.
    auto recording = desk.flag.sink([&](bool value) { flagValues.push_back(value); });

    desk.toggle->tap();
    watch();
    desk.clock.advance(0.05);
    desk.toggle->tap(); // still off: a second flash of its own
    watch();
    // Forty 10 ms steps carry the clock to 0.45 s, past the point where both taps' delayed steps
    // have run.
    for (int step = 0; step < 40; ++step) {
        desk.clock.advance(0.01);
        watch();
    }
    EXPECT_EQ(pressedChanges, 4);
    EXPECT_FALSE(desk.toggle->isPressed());
    EXPECT_EQ(flagValues, (std::vector<bool>{false, true, false})); // on at 0.2 s, off again at 0.25 s
}

TEST(TouchBarToggle, AToggleActionRunsInsteadOfInvertingAndRunsOncePerTap)
{
    int runs = 0;
    ToggleOnDesk desk(false, [&runs] { ++runs; });
    desk.toggle->tap();
    desk.clock.advance(0.05);
    // Both taps come while the flag is off, so each one waits out its delay. The action runs
    // instead of inverting, which leaves the flag false.
    desk.toggle->tap();
    desk.clock.advance(0.5);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(desk.flag.get());

    desk.flag = true; // on: the action runs at once
    desk.toggle->tap();
    EXPECT_EQ(runs, 3);
}

TEST(TouchBarToggle, StepsScheduledByATapRunAfterTheToggleHasGone)
{
    ToggleOnDesk desk(false);
    desk.toggle->tap();
    // The flag still turns on at 0.3 s after the toggle is deleted, so the step scheduled by the
    // tap does not depend on the toggle.
    delete desk.toggle;
    desk.clock.advance(0.3);
    EXPECT_TRUE(desk.flag.get());
}
