/*
 * Checks the frame's info panel. It covers the size and aspect labels, the values row that changes
 * with the mode, and the enabled and active look of the buttons while a dialog is open. It also
 * covers snapshots chosen by modifier keys, the presets popover and the record button. The panel
 * reads the frame store, and store changes reach it on a run-loop pass, so tests call runOnePass
 * before reading the view. Fakes stand in for the frame window, screen capture, pasteboard, file
 * panels, capture devices, alerts and workspace, and tests read the requests these fakes recorded.
 */
#include "tools/frame/FrameInfoView.h"

#include "common/ButtonContainer.h"
#include "common/ImageButton.h"
#include "common/Theme.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeFrameWindow.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/PresetsPopupView.h"
#include "tools/frame/ScreenRecorder.h"
#include "common/ThemedText.h"
#include "common/PreferencesStore.h"
#include "common/TemplateImageView.h"
#include "platform/DisplayID.h"
#include "support/FakeCaptureDevices.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// Members are built in declaration order, so the panel is made last, over a store that already
// exists. The constructor gives the store the fake window and shows the panel.
class FrameInfoViewTest : public ::testing::Test {
protected:
    FrameInfoViewTest()
    {
        store.window = window;
        view.show();
    }

    // Collects the texts of the values row in order, labels and values alike.
    QStringList values() const
    {
        QStringList texts;
        for (ThemedText* text : view.valueTexts())
            texts << text->text();
        return texts;
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::SharedSettings notices;
    FrameStore store;
    std::shared_ptr<test::FakeFrameWindow> window = std::make_shared<test::FakeFrameWindow>(&store);
    FrameInfoView view{ViewEnvironment{&Theme::shared(), false, true}, store};
};

} // namespace

TEST_F(FrameInfoViewTest, TheSizeIsInWholePointsAndTheRatioHasThreeDecimals)
{
    // The size drops the fraction, so 400.7 shows as 400, not 401. The ratio is rounded to three
    // places, so 400.7 / 300, which is 1.33566, shows as 1.336. The default 400 x 300 frame gives
    // 1.333, and 485.41 x 300 gives 1.618.
    EXPECT_EQ(FrameInfoView::sizeText(400.7, 300), "400 X 300");
    EXPECT_EQ(FrameInfoView::aspectText(400.7 / 300), "1.336");
    EXPECT_EQ(view.sizeLabel()->text(), "400 X 300");
    EXPECT_EQ(view.aspectLabel()->text(), "1.333");

    store.frame = Rect(0, 0, 485.41, 300);
    test::runOnePass();
    EXPECT_EQ(view.sizeLabel()->text(), "485 X 300");
    EXPECT_EQ(view.aspectLabel()->text(), "1.618");
}

TEST_F(FrameInfoViewTest, TheValuesRowFollowsTheMode)
{
    // Columns of 12.9 show as 12, and the gutter's 20 is its default. The corner is set here so
    // its effect can be seen once the mode turns golden.
    store.rows = 3;
    store.columns = 12.9;
    store.goldenGridCorner = CornerType::bottomLeft;
    test::runOnePass();
    EXPECT_EQ(view.modePicker()->currentText(), "Grid");
    EXPECT_EQ(values(), (QStringList{"Rows:", "3", "Columns:", "12", "Gutter:", "20"}));

    // The picker writes the mode.
    view.modePicker()->activated(1);
    EXPECT_EQ(store.mode.get(), FrameMode::goldenGrid);
    test::runOnePass();
    // In golden grid mode the row shows the divisions, at their default of 5, and the corner as
    // one symbol.
    EXPECT_EQ(values(), (QStringList{"Divisions:", "5", "Corner:", QString(QChar(0x25E3))}));
    EXPECT_EQ(view.modePicker()->count(), 2);
    EXPECT_EQ(view.modePicker()->itemText(1), "Golden Grid");
    // The picker never takes the keyboard focus.
    EXPECT_EQ(view.modePicker()->focusPolicy(), Qt::NoFocus);
}

TEST_F(FrameInfoViewTest, ThePanelIsDisabledWhileAFrameDialogIsOpen)
{
    EXPECT_TRUE(view.snapshotButton()->environment().isEnabled);
    EXPECT_TRUE(view.recordButton()->environment().isEnabled);
    // Each frame dialog disables the snapshot, record and presets buttons and the mode picker, and
    // closing it enables them again.
    for (auto dialog : {VisibleDialogType::customPresetName, VisibleDialogType::snapshotSaveFile,
                        VisibleDialogType::recordingConfigurator, VisibleDialogType::missingCaptureDirectoryAlert}) {
        store.visibleDialog = dialog;
        test::runOnePass();
        EXPECT_FALSE(view.snapshotButton()->environment().isEnabled);
        EXPECT_FALSE(view.recordButton()->environment().isEnabled);
        EXPECT_FALSE(view.presetsButton()->environment().isEnabled);
        EXPECT_FALSE(view.modePicker()->isEnabled());
        store.visibleDialog = VisibleDialogType::none;
        test::runOnePass();
        EXPECT_TRUE(view.snapshotButton()->environment().isEnabled);
        EXPECT_TRUE(view.modePicker()->isEnabled());
        EXPECT_TRUE(view.recordButton()->environment().isEnabled);
    }
    // The active look follows the Frame's active state, also while a dialog is open.
    store.visibleDialog = VisibleDialogType::snapshotSaveFile;
    test::runOnePass();
    store.isActive = true;
    test::runOnePass();
    // The window-active look and the enabled state are kept apart. The presets button looks active
    // yet stays disabled until the dialog closes.
    EXPECT_TRUE(view.presetsButton()->environment().isWindowActive);
    EXPECT_FALSE(view.presetsButton()->environment().isEnabled);
    store.visibleDialog = VisibleDialogType::none;
    test::runOnePass();
    EXPECT_TRUE(view.presetsButton()->environment().isEnabled);
    EXPECT_TRUE(view.snapshotButton()->environment().isWindowActive);
}

TEST_F(FrameInfoViewTest, OptionSavesAFileAndShiftIncludesTheGrid)
{
    // The fake capture knows one window, 77, and every snapshot is a request for it.
    test::FakeWindowCapture capture;
    capture.addWindow(77, Rect(100, 400, 400, 300), QColor(Qt::blue));
    test::FakePasteboard pasteboard;
    test::FakeFilePanels panels;
    const struct {
        ModifierFlags flags;
        bool toFile;
        bool withFrame; // the frame window's own drawing (the grid) included
    } cases[] = {
        {0, false, false},
        {modifier::shift, false, true},
        {modifier::option, true, false},
        {modifier::option | modifier::shift, true, true},
        {modifier::command | modifier::control, false, false},
    };
    // Shift sets the includingWindow option, so the frame window's own drawing is in the image.
    // Option sends the image to a save dialog instead of the pasteboard. Command and Control
    // change neither. The dialog type is reset after each case so the next snapshot starts with
    // none.
    for (const auto& c : cases) {
        const int writes = pasteboard.writes;
        view.takeSnapshot(c.flags);
        EXPECT_EQ(capture.requests.back().windowId, 77u) << c.flags;
        EXPECT_EQ(bool(capture.requests.back().windowOptions & WindowListOption::includingWindow), c.withFrame)
            << c.flags;
        EXPECT_EQ(pasteboard.writes, writes + (c.toFile ? 0 : 1)) << c.flags;
        EXPECT_EQ(store.visibleDialog.get(), c.toFile ? VisibleDialogType::snapshotSaveFile : VisibleDialogType::none);
        store.visibleDialog = VisibleDialogType::none;
    }
    // The two save panels open on a later pass, while the fake panels still answer them.
    EXPECT_TRUE(test::runUntil([&] { return panels.requests.size() == 2; }));
}

TEST_F(FrameInfoViewTest, CreatingAPresetClosesThePopoverBeforeTheSaveDialogOpens)
{
    view.setShowingPresets(true);
    ASSERT_TRUE(view.isShowingPresets());
    ASSERT_TRUE(view.presetsPopup());
    // The flag starts true, so it turns false only if the sink saw the dialog open after the
    // popover had already closed.
    bool popoverOpenWhenDialogOpened = true;
    // The sink runs when the dialog value changes, so it samples the popover's state at that
    // moment.
    auto subscription = store.visibleDialog.sink([&](VisibleDialogType dialog) {
        if (dialog == VisibleDialogType::customPresetName)
            popoverOpenWhenDialogOpened = view.isShowingPresets();
    });
    view.presetsPopup()->createPresetButton()->click();
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::customPresetName);
    EXPECT_FALSE(popoverOpenWhenDialogOpened);
    EXPECT_FALSE(view.isShowingPresets());
}

TEST_F(FrameInfoViewTest, TheRecordButtonBecomesTheStopButtonWithTheElapsedTimeWhileRecording)
{
    test::FakeCaptureDevices devices;
    test::FakeAlert alert;
    test::FakeWorkspace workspace;
    QTemporaryDir folder;
    // The recorder reads this clock instead of the real time, so moving now forward sets the
    // elapsed time by a known amount.
    QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5));
    ScreenRecorder recorder([&] { return now; });
    // This panel is built with the recorder under test, separate from the fixture's panel.
    FrameInfoView panel{ViewEnvironment{&Theme::shared(), true, true}, store, nullptr, &recorder};
    panel.show();

    const auto expectIdle = [&](const char* when) {
        EXPECT_EQ(panel.recordImage()->name(), "start-video") << when;
        EXPECT_FALSE(panel.recordButton()->isSelected()) << when;
        EXPECT_FALSE(panel.elapsedLabel()->isVisible()) << when;
        EXPECT_EQ(panel.recordToolTip(), "Start Screen Capture") << when;
    };
    expectIdle("before");

    ScreenRecorder::Configuration config;
    config.displayID = 1;
    config.frame = Rect(0, 0, 400, 300);
    config.url = QUrl::fromLocalFile(folder.filePath("movie.mov"));
    config.openRecording = false;
    // Starting turns the button into the selected stop button and shows the elapsed label.
    recorder.start(config, nullptr);
    test::runOnePass();
    EXPECT_EQ(panel.recordImage()->name(), "stop-video");
    EXPECT_TRUE(panel.recordButton()->isSelected());
    EXPECT_EQ(panel.recordToolTip(), "Stop Screen Capture");
    // Before the clock's first tick, an empty time.
    EXPECT_TRUE(panel.elapsedLabel()->isVisible());
    EXPECT_EQ(panel.elapsedLabel()->text(), "");

    // After 65 seconds and one update of the elapsed time, the label reads one minute and five
    // seconds.
    now = now.addSecs(65);
    recorder.updateElapsedRecordingTime();
    test::runOnePass();
    EXPECT_EQ(panel.elapsedLabel()->text(), "1m 5s");

    // After finish the button is idle again. The test then waits until the capture devices fake
    // has counted one report.
    recorder.finish(std::nullopt);
    test::runOnePass();
    expectIdle("after");
    test::runUntil([&] { return devices.reports == 1; });
}

TEST_F(FrameInfoViewTest, TheRecordButtonStartsAndStopsARecordingOfTheFrame)
{
    test::FakeCaptureDevices devices;
    test::FakeAlert alert;
    test::FakeWorkspace workspace;
    QTemporaryDir captures;
    // The capture folder bookmark is saved here and restored at the end, because this test points
    // it at a temporary folder. The display lookup is reset the same way.
    const auto bookmark = PreferencesStore::shared().captureDirectoryBookmark.get();
    PreferencesStore::shared().captureDirectoryBookmark =
        PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path()));
    // Every screen is reported as display 1, and the store sees no modifier keys, so the click is
    // a plain one.
    useDisplayIDLookup([](const ScreenInfo&) { return std::optional<std::uint32_t>(1); });
    store.modifierFlags = [] { return ModifierFlags(0); };

    ButtonContainer* record = view.recordButton();
    const auto click = [&] {
        const QPoint middle = record->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, middle, record->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(record, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, record->mapToGlobal(middle), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(record, &release);
    };
    // Clicking starts the shared recorder and locks the frame window at once, but the image
    // changes only after a pass.
    click();
    EXPECT_TRUE(ScreenRecorder::shared().isRecording);
    EXPECT_TRUE(window->locked);
    test::runOnePass();
    EXPECT_EQ(view.recordImage()->name(), "stop-video");
    // A second click stops the recording and unlocks the window. The finished recording is then
    // opened through the workspace fake, which the wait checks by counting one opened item.
    click();
    EXPECT_FALSE(ScreenRecorder::shared().isRecording);
    EXPECT_FALSE(window->locked);
    test::runOnePass();
    EXPECT_EQ(view.recordImage()->name(), "start-video");
    EXPECT_TRUE(test::runUntil([&] { return workspace.opened.size() == 1; }));

    useDisplayIDLookup({});
    PreferencesStore::shared().captureDirectoryBookmark = bookmark;
}
