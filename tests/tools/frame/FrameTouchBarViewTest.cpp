#include "tools/frame/FrameTouchBarView.h"

#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TouchBarTesting.h"
#include "support/ViewTesting.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/FrameWindow.h"
#include "tools/frame/ScreenRecorder.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarPicker.h"
#include "touchbar/TouchBarStepper.h"
#include "touchbar/TouchBarToggle.h"

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// A Frame window on the desk, and its bar item on screen.
class FrameTouchBarViewTest : public ::testing::Test {
protected:
    FrameTouchBarViewTest()
    {
        window = std::make_shared<FrameWindow>(store, Rect(100, 100, 400, 300));
        store->window = window;
        window->show();
        view = test::itemView<FrameTouchBarView>(*window, "frame.actions");
        host = std::make_unique<test::ViewHost>(view);
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::SharedSettings notices;
    std::shared_ptr<FrameStore> store = std::make_shared<FrameStore>();
    std::shared_ptr<FrameWindow> window;
    FrameTouchBarView* view = nullptr;
    std::unique_ptr<test::ViewHost> host;
};

} // namespace

TEST_F(FrameTouchBarViewTest, TheFrameWindowMakesOnlyItsOwnItem)
{
    test::expectItemsOnlyFor(*window, {"frame.actions"});
    EXPECT_EQ(window->touchBar()->defaultItemIdentifiers, std::vector<QString>{"frame.actions"});
}

TEST_F(FrameTouchBarViewTest, UnitWordsAreSingularForExactlyOne)
{
    EXPECT_EQ(FrameTouchBarView::unitWord(1, "col", "cols"), "col");
    for (double value : {0.0, 0.5, 1.0000001, 2.0, 12.0})
        EXPECT_EQ(FrameTouchBarView::unitWord(value, "col", "cols"), "cols") << value;
}

TEST_F(FrameTouchBarViewTest, TheSteppersGoThroughTheFrameActionsAndFollowTheMode)
{
    ASSERT_NE(view, nullptr);
    store->columns = 1;
    store->rows = 3;
    test::runOnePass();
    EXPECT_EQ(view->columnsStepper()->valueText(), "1");
    EXPECT_EQ(view->columnsStepper()->unitText(), "col");
    EXPECT_EQ(view->rowsStepper()->unitText(), "rows");
    EXPECT_TRUE(view->columnsStepper()->isVisible());
    EXPECT_FALSE(view->divisionsStepper()->isVisible());

    view->columnsStepper()->decrementButton()->tap(); // never below 1
    EXPECT_EQ(store->columns.get(), 1);
    view->columnsStepper()->incrementButton()->tap();
    view->rowsStepper()->decrementButton()->tap();
    EXPECT_EQ(store->columns.get(), 2);
    EXPECT_EQ(store->rows.get(), 2);

    EXPECT_EQ(view->modePicker()->titles(), (std::vector<QString>{"Grid", "Golden Grid"}));
    const int notices = Notifier::shared().shownCount();
    view->modePicker()->select(1);
    EXPECT_EQ(store->mode.get(), FrameMode::goldenGrid);
    EXPECT_EQ(Notifier::shared().shownCount(), notices); // the picker tells nothing
    test::runOnePass();
    EXPECT_FALSE(view->columnsStepper()->isVisible());
    EXPECT_TRUE(view->divisionsStepper()->isVisible());

    // The divisions stepper sends the columns actions, which step the divisions in this mode.
    store->goldenDivisions = 5;
    view->divisionsStepper()->incrementButton()->tap();
    EXPECT_EQ(store->goldenDivisions.get(), 6);
    EXPECT_EQ(store->columns.get(), 2);
    EXPECT_EQ(view->divisionsStepper()->unitText(), "divisions");
}

TEST_F(FrameTouchBarViewTest, TheRecordToggleShowsTheRecorderAndItsClock)
{
    auto& recorder = ScreenRecorder::shared();
    ASSERT_FALSE(recorder.isRecording.get());
    EXPECT_FALSE(view->recordToggle()->isOn());
    EXPECT_EQ(view->recordText(), "");

    recorder.isRecording = true;
    recorder.elapsedRecordingTime = QString("1m 5s");
    EXPECT_TRUE(view->recordToggle()->isOn());
    EXPECT_EQ(view->recordText(), "1m 5s");
    recorder.elapsedRecordingTime = std::nullopt; // the first second
    EXPECT_EQ(view->recordText(), "");

    recorder.isRecording = false;
    recorder.elapsedRecordingTime = QString("3s"); // left over: not shown while idle
    EXPECT_EQ(view->recordText(), "");
    recorder.elapsedRecordingTime = std::nullopt;
}
