/*
 * Checks the touch bar item that the Monocle window offers and how that item's controls write the
 * Monocle store. The first test asks that the window makes only the one item and also lists it as
 * its default. The second test finds the item's view and hosts it. It then drives the sliders, the
 * shape button and both toggles, reading the store after each one.
 */
#include "tools/monocle/MonocleTouchBarView.h"

#include "support/TouchBarTesting.h"
#include "support/ViewTesting.h"
#include "tools/monocle/MonocleTesting.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarSlider.h"
#include "touchbar/TouchBarToggle.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(MonocleTouchBarView, TheMonocleWindowMakesOnlyItsOwnItem)
{
    test::MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    ASSERT_NE(monocle.window(), nullptr);
    test::expectItemsOnlyFor(*monocle.window(), {"monocle.actions"});
    EXPECT_EQ(monocle.window()->touchBar()->defaultItemIdentifiers, std::vector<QString>{"monocle.actions"});
}

TEST(MonocleTouchBarView, SlidersKeepFractionsAndTheShapeButtonCyclesQuietly)
{
    test::MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    auto& store = monocle.store();
    auto* view = test::itemView<MonocleTouchBarView>(*monocle.window(), "monocle.actions");
    ASSERT_NE(view, nullptr);
    test::ViewHost host(view);

    // The slider values go into the store as they are, with fractions kept: 7.5 on the zoom slider
    // reads back as exactly 7.5.
    EXPECT_EQ(view->zoomSlider()->maximum(), 32);
    view->zoomSlider()->slide(7.5);
    EXPECT_DOUBLE_EQ(store.zoom.get(), 7.5);
    EXPECT_EQ(view->sizeSlider()->maximum(), 6);
    view->sizeSlider()->slide(2.25);
    EXPECT_DOUBLE_EQ(store.sizeLevel.get(), 2.25);

    store.shape = MonocleShape::square;
    // The notice count is taken before the taps so that the last check can show that cycling the
    // shape showed no notice.
    const int notices = Notifier::shared().shownCount();
    std::vector<MonocleShape> shapes;
    // Starting from square, three taps give circle, rectangle and square, so the cycle has three
    // shapes and wraps back to where it began.
    for (int press = 0; press < 3; ++press) {
        view->shapeSelector()->button()->tap();
        shapes.push_back(store.shape.get());
    }
    EXPECT_EQ(shapes, (std::vector<MonocleShape>{MonocleShape::circle, MonocleShape::rectangle, MonocleShape::square}));
    EXPECT_EQ(Notifier::shared().shownCount(), notices);

    EXPECT_FALSE(store.isInfoVisible.get());
    view->infoToggle()->tap();
    // The store is read only after the test clock moves on 0.2 seconds, so the check does not need
    // the toggle to write the store at once.
    desk.clock.advance(0.2);
    EXPECT_TRUE(store.isInfoVisible.get());
    EXPECT_FALSE(store.isPinned.get());
    view->pinToggle()->tap();
    desk.clock.advance(0.2);
    EXPECT_TRUE(store.isPinned.get());
}
