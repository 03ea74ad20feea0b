/*
 * Checks that a two-segment switch bound to a boolean inverts it on every tap, whichever segment
 * is hit. The selected colour is painted under the left segment for false and the right one for
 * true.
 */
#include "touchbar/TouchBarSwitch.h"

#include "common/Theme.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarItemView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

TEST(TouchBarSwitch, ATapOnEitherSegmentInvertsTheValue)
{
    Published<bool> radians{false};
    auto* control = new TouchBarSwitch(TouchBarItemView::barEnvironment(), Binding<bool>::to(radians),
                                       new touchbar::Text("360°"), new touchbar::Text("2π"));
    test::ViewHost host(control);
    const QColor selected = Theme::shared().color()->touchBarSelectedControl;
    // Points 4 pixels in from each edge at mid-height fall inside the left and right segments.
    const QPoint left(4, 15);
    const QPoint right(control->width() - 4, 15);
    EXPECT_TRUE(test::sameColor(host.pixel(left), selected)); // false: the left segment

    // Taps alternate between the unselected and the selected segment to show that which segment is
    // tapped makes no difference.
    test::click(control, right); // the other segment
    EXPECT_TRUE(radians.get());
    test::click(control, right); // the selected one
    EXPECT_FALSE(radians.get());
    test::click(control, left); // the selected one again
    EXPECT_TRUE(radians.get());
    EXPECT_TRUE(test::sameColor(host.pixel(right), selected));
    EXPECT_FALSE(test::sameColor(host.pixel(left), selected));
}
