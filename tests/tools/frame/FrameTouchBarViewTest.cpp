/*
 * Tests the Frame tool's touch bar item, which acts on a shared FrameStore and on the shared
 * ScreenRecorder through its steppers, mode picker, record toggle and snapshot button. Each
 * fixture builds a store and a FrameWindow over it, shows the window, then takes the
 * "frame.actions" item's view out of the window's bar and hosts it. Store changes show in the view
 * only after test::runOnePass, while recorder state shows at once. The recording fixture adds
 * fakes for capture devices, alerts, the workspace and file panels, plus a fake clock that drives
 * the toggle's delayed action and a held-modifier value the store reads.
 */
#include "tools/frame/FrameTouchBarView.h"

#include "common/PreferencesStore.h"
#include "platform/DisplayID.h"
#include "support/FakeCaptureDevices.h"
#include "support/FakeClock.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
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

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// A Frame window on the desk, and its bar item on screen.
class FrameTouchBarViewTest : public ::testing::Test {
protected:
    // Members are built in declaration order before this body runs, so the scoped settings and the
    // single 1280×800 fake screen exist when the window is made, and they are destroyed only after
    // the host and window. The store gets the window before show() and before the item view is
    // fetched.
    FrameTouchBarViewTest()
    {
        window = std::make_shared<FrameWindow>(store, Rect(100, 100, 400, 300));
        store->window = window;
        window->show();
        view = test::itemView<FrameTouchBarView>(*window, "frame.actions");
        // view is a plain pointer that the fixture never deletes; the host keeps it in a live
        // hierarchy for the whole test.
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

// Only the frame window's own identifier may appear, both among its items and as the bar's default
// list.
TEST_F(FrameTouchBarViewTest, TheFrameWindowMakesOnlyItsOwnItem)
{
    test::expectItemsOnlyFor(*window, {"frame.actions"});
    EXPECT_EQ(window->touchBar()->defaultItemIdentifiers, std::vector<QString>{"frame.actions"});
}

// Singular needs the value to equal 1 exactly: 1.0000001 already takes the plural, as do 0 and
// 0.5.
TEST_F(FrameTouchBarViewTest, UnitWordsAreSingularForExactlyOne)
{
    EXPECT_EQ(FrameTouchBarView::unitWord(1, "col", "cols"), "col");
    for (double value : {0.0, 0.5, 1.0000001, 2.0, 12.0})
        EXPECT_EQ(FrameTouchBarView::unitWord(value, "col", "cols"), "cols") << value;
}

// Taps change the store at once, but the steppers' text and visibility follow the store only after
// a run loop pass, so each such check comes after test::runOnePass.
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
    // From 1 column and 3 rows, one increment and one decrement leave 2 and 2.
    view->columnsStepper()->incrementButton()->tap();
    view->rowsStepper()->decrementButton()->tap();
    EXPECT_EQ(store->columns.get(), 2);
    EXPECT_EQ(store->rows.get(), 2);

    EXPECT_EQ(view->modePicker()->titles(), (std::vector<QString>{"Grid", "Golden Grid"}));
    // The shared notifier's count is sampled here so the check below can show that selecting a
    // mode adds no notice.
    const int notices = Notifier::shared().shownCount();
    view->modePicker()->select(1);
    EXPECT_EQ(store->mode.get(), FrameMode::goldenGrid);
    EXPECT_EQ(Notifier::shared().shownCount(), notices); // the picker tells nothing
    test::runOnePass();
    EXPECT_FALSE(view->columnsStepper()->isVisible());
    EXPECT_TRUE(view->divisionsStepper()->isVisible());

    // The divisions stepper sends the columns actions, which step the divisions in this mode.
    store->goldenDivisions = 5;
    // From 5, one increment gives 6 divisions while columns stays at 2, so the action reached the
    // divisions and not the columns.
    view->divisionsStepper()->incrementButton()->tap();
    EXPECT_EQ(store->goldenDivisions.get(), 6);
    EXPECT_EQ(store->columns.get(), 2);
    EXPECT_EQ(view->divisionsStepper()->unitText(), "divisions");
}

// The toggle and its clock text read the shared recorder directly, with no run loop pass between a
// change and its check; text shows only while recording and while an elapsed time is set.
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
    // The shared recorder outlives this test, so its clock is cleared again before the test ends.
    recorder.elapsedRecordingTime = std::nullopt;
}

namespace {

// The bar of a Frame that can record: a display to capture, a capture directory (or none), and
// the modifier keys the test holds.
class FrameTouchBarRecordingTest : public FrameTouchBarViewTest {
protected:
    // Every test here reads modifier flags through held, maps any screen to display 1 and starts
    // with the temporary captures folder as the capture directory; bookmarkBefore is read as a
    // member before this body overwrites the bookmark.
    FrameTouchBarRecordingTest()
    {
        store->modifierFlags = [this] { return held; };
        useDisplayIDLookup([](const ScreenInfo&) { return std::optional<std::uint32_t>(1); });
        PreferencesStore::shared().captureDirectoryBookmark =
            PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path()));
    }
    ~FrameTouchBarRecordingTest() override
    {
        // A recording still running is finished first; then the destructor waits up to 2000 ms
        // until the fake devices have sent as many reports as recordings were started, and only
        // then restores the display lookup and the earlier bookmark.
        if (ScreenRecorder::shared().isRecording)
            ScreenRecorder::shared().finish(std::nullopt);
        test::runUntil([&] { return devices.reports >= recordings(); }, 2000);
        useDisplayIDLookup({});
        PreferencesStore::shared().captureDirectoryBookmark = bookmarkBefore;
    }

    // Counts the fake device calls that begin with "record ", one per recording started.
    int recordings() const { return static_cast<int>(devices.calls.filter("record ").size()); }
    // A tap on the toggle and the time its action waits for when the toggle is off.
    void tapRecord()
    {
        view->recordToggle()->tap();
        // Twice the flash duration is well past the delay, so the delayed action has run by the
        // time tapRecord returns.
        clock.advance(2 * TouchBarToggle::flashDuration);
    }

    test::FakeClock clock;
    test::FakeCaptureDevices devices;
    test::FakeAlert alert;
    test::FakeWorkspace workspace;
    test::FakeFilePanels panels;
    QTemporaryDir captures;
    const std::optional<QByteArray> bookmarkBefore = PreferencesStore::shared().captureDirectoryBookmark.get();
    ModifierFlags held = 0;
};

} // namespace

// The recording covers the window's frame, Rect(100, 100, 400, 300), at 15 frames per second, and
// no alert appears because the fixture set a capture directory. The stop tap needs no clock
// advance.
TEST_F(FrameTouchBarRecordingTest, ATapStartsARecordingOfTheFrameAndTheNextStopsIt)
{
    auto& recorder = ScreenRecorder::shared();
    tapRecord();
    ASSERT_TRUE(recorder.isRecording.get());
    EXPECT_TRUE(view->recordToggle()->isOn());
    EXPECT_EQ(recorder.config()->frame, Rect(100, 100, 400, 300));
    EXPECT_EQ(recorder.config()->framesPerSecond, 15);
    EXPECT_TRUE(alert.shown.empty());

    // Stopping acts at once, without the flash.
    view->recordToggle()->tap();
    EXPECT_FALSE(recorder.isRecording.get());
    EXPECT_FALSE(view->recordToggle()->isOn());
    EXPECT_EQ(view->recordText(), "");
    // One start and one stop make a single record call.
    EXPECT_EQ(recordings(), 1);
}

// Only the flags held when the delayed action runs decide, and they must be Alt and nothing else:
// pressing Alt during the flash still opens the options, letting it go records, and Alt with Shift
// records.
TEST_F(FrameTouchBarRecordingTest, AltAloneWhenTheTapActsOpensTheOptionsAndAnythingElseRecords)
{
    const struct {
        const char* what;
        ModifierFlags atTap;
        ModifierFlags whenActing;
        bool dialog;
    } cases[] = {
        {"Alt held throughout", modifier::option, modifier::option, true},
        {"Alt pressed during the flash", 0, modifier::option, true},
        {"Alt let go during the flash", modifier::option, 0, false},
        {"Alt with Shift", modifier::option | modifier::shift, modifier::option | modifier::shift, false},
    };
    for (const auto& c : cases) {
        held = c.atTap;
        view->recordToggle()->tap();
        held = c.whenActing;
        clock.advance(2 * TouchBarToggle::flashDuration);
        EXPECT_EQ(store->visibleDialog.get() == VisibleDialogType::recordingConfigurator, c.dialog) << c.what;
        EXPECT_EQ(ScreenRecorder::shared().isRecording.get(), !c.dialog) << c.what;
        // The dialog is cleared and any recording stopped so each case starts from the off state.
        store->visibleDialog = VisibleDialogType::none;
        if (ScreenRecorder::shared().isRecording)
            view->recordToggle()->tap();
    }
}

// With the bookmark cleared, each tap shows a "Capture Directory" alert and then a directory
// chooser; panels.answers gives the chooser's replies in order, cancel first.
TEST_F(FrameTouchBarRecordingTest, WithoutACaptureDirectoryItAsksForOneThenRecordsIntoIt)
{
    PreferencesStore::shared().captureDirectoryBookmark = std::nullopt;
    // The first chooser is cancelled: nothing records; the second names the folder.
    panels.answers = {std::nullopt, captures.path()};
    tapRecord();
    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText, "Capture Directory");
    EXPECT_TRUE(test::runUntil([&] { return panels.requests.size() == 1; }));
    // One more pass lets the cancelled chooser's answer land, after which nothing records and no
    // dialog is open.
    test::runOnePass();
    EXPECT_FALSE(ScreenRecorder::shared().isRecording.get());
    EXPECT_EQ(store->visibleDialog.get(), VisibleDialogType::none);

    tapRecord();
    EXPECT_EQ(alert.shown.size(), 2u);
    // The second answer becomes the capture directory, the recording starts, and its movie file is
    // placed inside that folder.
    ASSERT_TRUE(test::runUntil([&] { return ScreenRecorder::shared().isRecording.get(); }));
    EXPECT_EQ(panels.requests[1].kind, "directory");
    EXPECT_TRUE(view->recordToggle()->isOn());
    EXPECT_TRUE(
        QFileInfo(ScreenRecorder::shared().config()->url.toLocalFile()).absolutePath().startsWith(captures.path()));
    EXPECT_EQ(PreferencesStore::shared().captureDirectory(), QUrl::fromLocalFile(captures.path()));
}

// Each tap asks for exactly one capture, naming the frame window's own number. Only Alt alone
// opens the save dialog; every other set of flags, none included, writes one PNG to the pasteboard
// instead.
TEST_F(FrameTouchBarViewTest, TheSnapshotButtonSavesAFileWithAltAloneAndCopiesOtherwiseNeverWithTheGrid)
{
    test::FakeWindowCapture capture;
    capture.addWindow(900001, Rect(0, 0, 1280, 800), QColor(Qt::blue)); // an id no window of ours has
    // Red belongs to the frame window's number and blue to the other window, so a blue pixel in
    // the copied image shows the frame's own drawing was left out.
    capture.addWindow(window->windowNumber(), Rect(100, 400, 400, 300), QColor(Qt::red));
    test::FakePasteboard pasteboard;
    test::FakeFilePanels panels;
    ModifierFlags held = 0;
    store->modifierFlags = [&] { return held; };
    const struct {
        ModifierFlags flags;
        bool toFile;
    } cases[] = {
        {0, false},
        {modifier::option, true},
        {modifier::option | modifier::shift, false},
        {modifier::option | modifier::command, false},
        {modifier::shift, false},
    };
    for (const auto& c : cases) {
        held = c.flags;
        const int writes = pasteboard.writes;
        const auto requests = capture.requests.size();
        view->snapshotButton()->tap();
        ASSERT_EQ(capture.requests.size(), requests + 1) << c.flags;
        // Below the frame window: never the Frame's own drawing.
        EXPECT_EQ(capture.requests.back().windowId, window->windowNumber()) << c.flags;
        EXPECT_EQ(pasteboard.writes, writes + (c.toFile ? 0 : 1)) << c.flags;
        if (!c.toFile) { // what lies below the frame, not the frame
            EXPECT_EQ(QImage::fromData(pasteboard.png).pixelColor(10, 10), QColor(Qt::blue)) << c.flags;
        }
        EXPECT_EQ(store->visibleDialog.get(), c.toFile ? VisibleDialogType::snapshotSaveFile : VisibleDialogType::none)
            << c.flags;
        store->visibleDialog = VisibleDialogType::none;
    }
    // The save panel request is awaited after the loop because it arrives through the run loop;
    // only the one Alt case made it, asking for "snapshot" with png as the sole extension.
    ASSERT_TRUE(test::runUntil([&] { return panels.requests.size() == 1; }));
    EXPECT_EQ(panels.requests[0].kind, "save");
    EXPECT_EQ(panels.requests[0].options.nameFieldStringValue, "snapshot");
    EXPECT_EQ(panels.requests[0].options.allowedExtensions, QStringList{"png"});
}
