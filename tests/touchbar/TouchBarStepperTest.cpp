/*
 * Tests a stepper bound to a published value. Its label shows the whole part of the value and a
 * unit word chosen from the value, and its two buttons only call the actions passed in. The value
 * stays untouched by the buttons and by the display.
 */
#include "touchbar/TouchBarStepper.h"

#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarItemView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// Builds the stepper over its own value and counters and hosts it on screen. The unit closure
// gives the singular only when the value is exactly 1.
struct StepperOnDesk {
    StepperOnDesk()
    {
        stepper = new TouchBarStepper(
            TouchBarItemView::barEnvironment(), Binding<double>::to(value), [this] { ++decrements; },
            [this] { ++increments; }, [](double v) { return v == 1 ? QString("col") : QString("cols"); });
        host = std::make_unique<test::ViewHost>(stepper);
    }

    // These members are declared before the stepper and the host, so they are destroyed after the
    // host. The closures that capture this stay valid for as long as the stepper exists.
    Published<double> value{1};
    int decrements = 0;
    int increments = 0;
    TouchBarStepper* stepper;
    std::unique_ptr<test::ViewHost> host;
};

} // namespace

TEST(TouchBarStepper, ShowsTheWholeNumberAndTheUnitOfTheValue)
{
    StepperOnDesk desk;
    EXPECT_EQ(desk.stepper->valueText(), "1");
    EXPECT_EQ(desk.stepper->unitText(), "col");

    desk.value = 0.5;
    // 0.5 shows as 0 but still takes the plural, because the unit closure tests the exact value
    // and not the shown number.
    EXPECT_EQ(desk.stepper->valueText(), "0");
    EXPECT_EQ(desk.stepper->unitText(), "cols");
    desk.value = 2.5;
    EXPECT_EQ(desk.stepper->valueText(), "2");
    desk.value = 12;
    EXPECT_EQ(desk.stepper->valueText(), "12");
    EXPECT_EQ(desk.stepper->unitText(), "cols");
}

TEST(TouchBarStepper, ItsButtonsRunTheActionsAndNeverWriteTheValue)
{
    StepperOnDesk desk;
    test::click(desk.stepper->incrementButton(), QPoint(10, 15));
    test::click(desk.stepper->incrementButton(), QPoint(10, 15));
    test::click(desk.stepper->decrementButton(), QPoint(10, 15));
    EXPECT_EQ(desk.increments, 2);
    EXPECT_EQ(desk.decrements, 1);
    // The actions left the value alone, and so does the display.
    EXPECT_EQ(desk.value.get(), 1);
    EXPECT_EQ(desk.stepper->valueText(), "1");
}
