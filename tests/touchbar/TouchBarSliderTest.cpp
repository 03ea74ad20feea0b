/*
 * Checks that a slider bound to a published value moves its handle to follow changes made
 * elsewhere, stops at the ends of its range, and never writes the value back.
 */
#include "touchbar/TouchBarSlider.h"

#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarItemView.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

TEST(TouchBarSlider, FollowsTheValueWhenItChangesElsewhereWithinItsRange)
{
    Published<double> value{2};
    auto* slider = new TouchBarSlider(TouchBarItemView::barEnvironment(), Binding<double>::to(value), 1, 64, 200);
    test::ViewHost host(slider);
    EXPECT_EQ(slider->slider()->value(), 2 * TouchBarSlider::stepsPerUnit);

    struct Case {
        double set;
        int position;
    };
    const Case cases[] = {
        {12.5, 12500},
        {100, 64 * TouchBarSlider::stepsPerUnit}, // beyond the range: at its end
        {0, 1 * TouchBarSlider::stepsPerUnit},
    };
    for (const auto& c : cases) {
        value = 7; // several changes in one pass: the last one counts
        value = c.set;
        // The slider catches up only after the run loop turns, so the test spins it until the
        // handle reaches the expected position instead of checking at once.
        EXPECT_TRUE(test::runUntil([&] { return slider->slider()->value() == c.position; })) << c.set;
        EXPECT_DOUBLE_EQ(value.get(), c.set) << "following the value writes nothing back";
    }
}
