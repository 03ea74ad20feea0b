/*
 * Checks the Touch Bar content of the crosshair overlay windows. Each screen's window offers one
 * item, and that item's view holds a mode picker plus keep and delete buttons. The picker writes
 * the shared store's mode. After a run-loop pass, the buttons' enabled states show whether a
 * measurement can be kept or is already kept.
 */
#include "tools/crosshair/CrosshairTouchBarView.h"

#include "support/RunLoop.h"
#include "support/TouchBarTesting.h"
#include "support/ViewTesting.h"
#include "tools/crosshair/CrosshairTesting.h"
#include "tools/crosshair/CrosshairWindow.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarPicker.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {
using CrosshairTouchBarViewTest = test::CrosshairTest;
} // namespace

TEST_F(CrosshairTouchBarViewTest, EveryScreensWindowMakesTheSameOneItem)
{
    test::expectItemsOnlyFor(*window(0), {"crosshair.actions"});
    test::expectItemsOnlyFor(*window(1), {"crosshair.actions"});
}

TEST_F(CrosshairTouchBarViewTest, ThePickerSetsTheModeAndTheButtonsFollowWhatThereIsToKeep)
{
    auto* view = test::itemView<CrosshairTouchBarView>(*window(0), "crosshair.actions");
    ASSERT_NE(view, nullptr);
    test::ViewHost host(view);
    EXPECT_EQ(view->modePicker()->titles(), (std::vector<QString>{"Crosshair", "Distance", "Bounding Box"}));

    store().mode = CrosshairMode::crosshair;
    // Button states are refreshed from the store on the run loop, so each store change is followed
    // by one pass before the buttons are read.
    test::runOnePass();
    EXPECT_FALSE(view->keepButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isEnabled());

    // The picker runs the store's own reaction to a new mode: the distance timer starts.
    view->modePicker()->select(1);
    EXPECT_EQ(store().mode.get(), CrosshairMode::distance);
    EXPECT_TRUE(store().isTimerRunning());
    // detectDistance supplies a distance that can be kept. The ASSERT ends the test if none can be
    // added, because the button checks below depend on it.
    store().detectDistance();
    test::runOnePass();
    ASSERT_TRUE(store().canAddMeasurement());
    EXPECT_TRUE(view->keepButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isEnabled());

    // Keeping adds a measurement, which enables delete. Deleting removes it and disables delete
    // again.
    view->keepButton()->tap();
    test::runOnePass();
    EXPECT_TRUE(store().hasMeasurements());
    EXPECT_TRUE(view->deleteButton()->isEnabled());
    view->deleteButton()->tap();
    test::runOnePass();
    EXPECT_FALSE(store().hasMeasurements());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
}
