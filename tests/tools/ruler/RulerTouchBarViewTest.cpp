/*
 * Tests RulerTouchBarView, the Touch Bar controls for the ruler. Its angle slider, radians switch
 * and unit picker write a shared RulerStore and follow the store's changes after a run-loop pass.
 * The slider shows the stored clockwise angle counter-clockwise, through the sliderValue and angle
 * conversions. A RulerWindow's touch bar offers only the ruler's own item.
 */
#include "tools/ruler/RulerTouchBarView.h"

#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TouchBarTesting.h"
#include "support/ViewTesting.h"
#include "tools/ruler/RulerStore.h"
#include "tools/ruler/RulerWindow.h"
#include "touchbar/TouchBarPicker.h"
#include "touchbar/TouchBarSlider.h"
#include "touchbar/TouchBarSwitch.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>

using namespace solvandra;

TEST(RulerTouchBarView, TheSliderReadsTheAngleCounterClockwise)
{
    struct Case {
        double angle;
        double shown;
    };
    // sliderValue is 360 minus the angle, brought into [0, 360) with no negative zero, so 1 shows
    // as 359, -90 as 90, and 360 or -360 as 0.
    const Case cases[] = {
        {0, 0},   {90, 270}, {180, 180},    {270, 90},      {360, 0},  {-0.0, 0},
        {1, 359}, {359, 1},  {45.5, 314.5}, {0.25, 359.75}, {-90, 90}, {-360, 0},
    };
    for (const auto& c : cases) {
        const double shown = RulerTouchBarView::sliderValue(c.angle);
        EXPECT_DOUBLE_EQ(shown, c.shown) << "angle " << c.angle;
        EXPECT_FALSE(std::signbit(shown)) << "angle " << c.angle;
        EXPECT_LT(shown, 360);
    }
    // angle is 360 minus the slider value, without wrapping, so a slider value of 0 gives 360.
    EXPECT_DOUBLE_EQ(RulerTouchBarView::angle(360), 0);
    EXPECT_DOUBLE_EQ(RulerTouchBarView::angle(0), 360);
    EXPECT_DOUBLE_EQ(RulerTouchBarView::angle(270), 90);
}

TEST(RulerTouchBarView, ItsControlsWriteTheStoreAndFollowIt)
{
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen({0, 0, 800, 600})}};
    auto store = std::make_shared<RulerStore>();
    store->angle = 0;
    auto* view = new RulerTouchBarView(store);
    test::ViewHost host(view);

    // Slides write the store unsnapped: a slide to 37.25 stores 360 - 37.25 = 322.75.
    view->angleSlider()->slide(360);
    EXPECT_DOUBLE_EQ(store->angle.get(), 0);
    view->angleSlider()->slide(0);
    EXPECT_DOUBLE_EQ(store->angle.get(), 360);
    view->angleSlider()->slide(37.25); // no snapping, fractions kept
    EXPECT_DOUBLE_EQ(store->angle.get(), 322.75);

    store->angle = 90; // from the keyboard or a drag
    // A store change reaches the slider only after one run-loop pass. The slider holds whole
    // steps, so 270 degrees reads as 270 times stepsPerUnit.
    test::runOnePass();
    EXPECT_EQ(view->angleSlider()->slider()->value(), 270 * TouchBarSlider::stepsPerUnit);

    EXPECT_FALSE(store->showInRadians.get());
    view->radiansSwitch()->tap();
    EXPECT_TRUE(store->showInRadians.get());

    // Picker segments run px, in, cm, mm, and choosing by index or by clicking a segment both
    // write the unit.
    EXPECT_EQ(view->unitPicker()->titles(), (std::vector<QString>{"px", "in", "cm", "mm"}));
    view->unitPicker()->select(1);
    EXPECT_EQ(store->unit.get(), UnitType::inch);
    test::click(view->unitPicker(), view->unitPicker()->segmentRect(3).center());
    EXPECT_EQ(store->unit.get(), UnitType::mm);
}

TEST(RulerTouchBarView, TheRulerWindowMakesOnlyItsOwnItem)
{
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen({0, 0, 800, 600})}};
    test::FakePointerSource pointer;
    RulerWindow window(std::make_shared<RulerStore>());
    // The window's touch bar provides only the ruler.actions item, and that item holds a
    // RulerTouchBarView.
    test::expectItemsOnlyFor(window, {"ruler.actions"});
    EXPECT_EQ(window.touchBar()->defaultItemIdentifiers, std::vector<QString>{"ruler.actions"});
    EXPECT_NE(test::itemView<RulerTouchBarView>(window, "ruler.actions"), nullptr);
}
