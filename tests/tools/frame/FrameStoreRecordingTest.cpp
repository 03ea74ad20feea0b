// The Frame's recording control over a fake capture session: what the record button starts with
// and without Alt, the capture-directory question, the window's lock through every ending, and
// the Frame's actions while a recording runs.
#include "tools/frame/FrameStore.h"

#include "common/PreferencesStore.h"
#include "platform/DisplayID.h"
#include "services/AppInfo.h"
#include "support/FakeCaptureDevices.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeFrameWindow.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;
using Error = ScreenRecorder::Error;

namespace {

// Wires a FrameStore to a fake window, a fake modifier source and fake capture devices, resolves
// every screen to display 1 and points the capture directory at a temporary folder. Members start
// in declaration order: frameStore comes before window, which is built from its pointer, and
// bookmarkBefore is read before the constructor body replaces the bookmark.
class FrameStoreRecordingTest : public ::testing::Test {
protected:
    FrameStoreRecordingTest()
    {
        frameStore->window = window;
        // The store reads the fixture's held member on every call, so a test changes the modifiers
        // by assigning held, even between a press and a later asynchronous step.
        frameStore->modifierFlags = [this] { return held; };
        // Every screen maps to display ID 1, the ID the plain tests expect in started().displayID;
        // the destructor clears this lookup.
        useDisplayIDLookup([](const ScreenInfo&) { return std::optional<std::uint32_t>(1); });
        PreferencesStore::shared().captureDirectoryBookmark =
            PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path()));
    }
    // ScreenRecorder is a shared instance, so a recording left running would carry into the next
    // test; it is finished, then the fake devices are given up to 2000 to report for every started
    // recording before the lookup and the saved bookmark are restored.
    ~FrameStoreRecordingTest() override
    {
        // The recorder is the application's: no recording outlives the test.
        if (recorder().isRecording)
            recorder().finish(std::nullopt);
        test::runUntil([&] { return devices.reports >= startedRecordings(); }, 2000);
        useDisplayIDLookup({});
        PreferencesStore::shared().captureDirectoryBookmark = bookmarkBefore;
    }

    static ScreenRecorder& recorder() { return ScreenRecorder::shared(); }
    int startedRecordings() const
    {
        // Each start leaves one entry beginning with "record " in the fake devices' call log, so
        // this counts recordings begun during the test.
        return static_cast<int>(devices.calls.filter(QRegularExpression("^record ")).size());
    }
    // The folder the store is expected to create inside the capture directory: the application
    // name followed by " Recordings".
    QString recordingsFolder() const { return QDir(captures.path()).filePath(AppInfo::name() + " Recordings"); }

    // What the last start asked of the recorder.
    const ScreenRecorder::Configuration& started() const { return *recorder().config(); }

    // The plain-press defaults are 15 frames per second, high quality, mouse and clicks captured,
    // and the movie opened afterwards. An ASSERT here returns only from this helper, and what
    // labels the failures inside the tables' loops.
    void expectDefaults(const char* what)
    {
        ASSERT_TRUE(recorder().isRecording) << what;
        EXPECT_EQ(started().framesPerSecond, 15) << what;
        EXPECT_EQ(started().quality, CaptureSessionPreset::high) << what;
        EXPECT_TRUE(started().captureMouse) << what;
        EXPECT_TRUE(started().captureMouseClicks) << what;
        EXPECT_TRUE(started().openRecording) << what;
    }

    test::ScopedSettings settings;
    // One 1280 x 800 screen at the origin, so the window's frame and the recorded area coincide
    // unless a test moves either.
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::SharedSettings notices;
    test::FakeCaptureDevices devices;
    test::FakeAlert alert;
    test::FakeWorkspace workspace;
    test::FakeFilePanels panels;
    QTemporaryDir captures;
    // Holds the bookmark from before the constructor body overwrote it, so the destructor can put
    // it back.
    const std::optional<QByteArray> bookmarkBefore = PreferencesStore::shared().captureDirectoryBookmark.get();
    ModifierFlags held = 0;
    std::unique_ptr<FrameStore> frameStore = std::make_unique<FrameStore>();
    // The fake window keeps the store's pointer; being declared later, it is destroyed before the
    // store.
    std::shared_ptr<test::FakeFrameWindow> window = std::make_shared<test::FakeFrameWindow>(frameStore.get());
};

} // namespace

// Shows that the edited options are ignored by a plain press, that the movie file is created under
// the recordings folder at start, and that the window is locked while recording and unlocked when
// it stops.
TEST_F(FrameStoreRecordingTest, TwoPressesRecordTheFramedAreaWithTheDefaultsIntoTheRecordingsFolderThenStop)
{
    // Options edited in the dialog are not what a plain press records with.
    frameStore->recordingConfig.framesPerSecond = 30;
    frameStore->recordingConfig.quality = RecordingQuality::low;
    frameStore->recordingConfig.captureMouse = false;

    // stdout is captured so the recorder's completion line can be searched after the second press.
    testing::internal::CaptureStdout();
    frameStore->toggleRecording();
    expectDefaults("first press");
    EXPECT_EQ(started().displayID, 1u);
    EXPECT_EQ(started().frame, Rect(100, 100, 400, 300));
    const QFileInfo movie(started().url.toLocalFile());
    EXPECT_EQ(movie.absolutePath(), recordingsFolder());
    // The name is "Recording " plus a date and a six-digit time, ending in .mov.
    EXPECT_TRUE(QRegularExpression(R"(^Recording \d{4}-\d\d-\d\d-\d{6}\.mov$)").match(movie.fileName()).hasMatch())
        << movie.fileName().toStdString();
    EXPECT_TRUE(movie.exists());
    // locks logs every lock change, so exactly one lock and no unlock is expected while recording.
    EXPECT_EQ(window->locks, (std::vector<bool>{true}));
    EXPECT_TRUE(alert.shown.empty());

    frameStore->toggleRecording();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(recorder().isRecording);
    EXPECT_FALSE(window->locked);
    EXPECT_EQ(window->locks.front(), true);
    EXPECT_EQ(window->locks.back(), false);
    EXPECT_NE(out.find("Completed screen recording, error: nil"), std::string::npos) << out;
    // The movie is opened once it is written.
    EXPECT_TRUE(test::runUntil([&] { return workspace.opened.size() == 1; }));
    EXPECT_EQ(workspace.opened[0], QUrl::fromLocalFile(movie.absoluteFilePath()));
}

// Only Alt held alone opens the options dialog; Alt with any other flag, caps lock included,
// behaves like no modifier and records with the defaults.
TEST_F(FrameStoreRecordingTest, AltAloneOpensTheDialogAndAnyOtherModifiersStartWithTheDefaults)
{
    const struct {
        const char* what;
        ModifierFlags flags;
        bool dialog;
    } cases[] = {
        {"Alt alone", modifier::option, true},
        {"none", 0, false},
        {"Alt+Shift", modifier::option | modifier::shift, false},
        {"Alt+Ctrl", modifier::option | modifier::command, false},
        {"Alt with caps lock", modifier::option | modifier::capsLock, false},
        {"Shift", modifier::shift, false},
    };
    for (const auto& c : cases) {
        held = c.flags;
        frameStore->toggleRecording();
        if (c.dialog) {
            EXPECT_FALSE(recorder().isRecording) << c.what;
            EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::recordingConfigurator) << c.what;
            EXPECT_TRUE(window->locks.empty()) << c.what;
            // The dialog is closed by hand so the next case starts with none shown.
            frameStore->visibleDialog = VisibleDialogType::none;
            continue;
        }
        expectDefaults(c.what);
        EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::none) << c.what;
        // Each recording case stops again so the next press starts from an idle recorder.
        frameStore->toggleRecording();
        EXPECT_FALSE(recorder().isRecording) << c.what;
    }
}

// Apply closes the dialog synchronously but starts recording only on the next run-loop pass, with
// the dialog's options rather than the defaults.
TEST_F(FrameStoreRecordingTest, ApplyClosesTheDialogAtOnceAndRecordsWithItsOptionsOnTheNextPass)
{
    frameStore->visibleDialog = VisibleDialogType::recordingConfigurator;
    frameStore->recordingConfig.framesPerSecond = 25;
    frameStore->recordingConfig.quality = RecordingQuality::medium;
    frameStore->recordingConfig.captureMouse = false;
    frameStore->recordingConfig.captureMouseClicks = false;
    frameStore->recordingConfig.openRecording = false;
    frameStore->applyRecordingConfig();
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::none);
    EXPECT_FALSE(recorder().isRecording);

    test::runOnePass();
    ASSERT_TRUE(recorder().isRecording);
    EXPECT_EQ(started().framesPerSecond, 25);
    EXPECT_EQ(started().quality, CaptureSessionPreset::medium);
    EXPECT_FALSE(started().captureMouse);
    EXPECT_FALSE(started().captureMouseClicks);
    EXPECT_FALSE(started().openRecording);
    frameStore->toggleRecording();
    // The options stay for the next dialog; a plain press still records with the defaults.
    EXPECT_EQ(frameStore->recordingConfig.framesPerSecond.get(), 25);
    frameStore->toggleRecording();
    expectDefaults("plain press after Apply");
}

// For failures before the start and during the recording alike, the window must end with exactly
// one lock and one unlock, the recorder idle with its clock stopped, and one alert whose
// informative text names the cause.
TEST_F(FrameStoreRecordingTest, TheWindowIsUnlockedAfterEveryFailureWithTheRecorderIdleAndNoClock)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> midway; // what goes wrong once recording
        QString alertText;
    } cases[] = {
        {"display that cannot be captured", [&] { devices.displays = {}; }, nullptr, "Failed to capture screen"},
        {"input refused", [&] { devices.acceptsInput = false; }, nullptr, "Failed to capture screen"},
        {"output refused", [&] { devices.acceptsOutput = false; }, nullptr, "Failed to create the output file"},
        {"disk that fills", nullptr, [&] { devices.failRecording("No space left on device"); },
         "Failed to save recording in the output file\n\nNo space left on device"},
    };
    for (const auto& c : cases) {
        // The devices, the lock log and the alerts are reset each case, since the fakes carry
        // state between iterations.
        devices.displays = {1};
        devices.acceptsInput = devices.acceptsOutput = true;
        window->locks.clear();
        alert.shown.clear();
        if (c.arrange)
            c.arrange();
        frameStore->toggleRecording();
        if (c.midway) {
            ASSERT_TRUE(recorder().isRecording) << c.what;
            EXPECT_TRUE(window->locked) << c.what;
            c.midway();
            // A failure during recording is reported asynchronously, so the test polls until the
            // recorder is idle.
            ASSERT_TRUE(test::runUntil([&] { return !recorder().isRecording.get(); })) << c.what;
        }
        EXPECT_FALSE(recorder().isRecording) << c.what;
        EXPECT_FALSE(recorder().isClockRunning()) << c.what;
        EXPECT_EQ(window->locks, (std::vector<bool>{true, false})) << c.what;
        ASSERT_EQ(alert.shown.size(), 1u) << c.what;
        EXPECT_EQ(alert.shown[0].messageText, "Screen recording failed") << c.what;
        EXPECT_EQ(alert.shown[0].informativeText, c.alertText) << c.what;
    }
    // Nothing failed was opened.
    test::runOnePass();
    // One extra pass lets any pending open run; a failed recording must never be opened.
    EXPECT_TRUE(workspace.opened.empty());
}

// These refusals happen before the devices are touched: nothing is locked and no device call is
// made. A frame wholly outside its screen gets the same text as a window on no screen, since the
// frame at 1400, 900 lies past the 1280 x 800 screen.
TEST_F(FrameStoreRecordingTest, WithoutADisplayOrAnAreaOnItsScreenNothingStartsAndTheAlertSaysWhy)
{
    const Rect onScreen(0, 0, 1280, 800);
    const QString elsewhere = "\n\nMove the Frame onto another screen and record again.";
    const struct {
        const char* what;
        std::optional<ScreenInfo> screen;
        bool hasDisplay;
        Rect frame;
        QString alertText;
    } cases[] = {
        {"window on no screen", std::nullopt, true, Rect(100, 100, 400, 300),
         "The Frame lies on no screen, so there is nothing to record." + elsewhere},
        {"screen without a display", test::FakeScreens::screen(onScreen, 1, 72, "RIGHT"), false,
         Rect(100, 100, 400, 300),
         "No display output shows all of the screen \"RIGHT\" that the Frame is on, so the Frame cannot record there."
             + elsewhere},
        {"frame wholly off its screen", test::FakeScreens::screen(onScreen), true, Rect(1400, 900, 400, 300),
         "The Frame lies on no screen, so there is nothing to record." + elsewhere},
    };
    for (const auto& c : cases) {
        window->onScreen = c.screen;
        window->setWindowFrame(c.frame, false);
        const bool hasDisplay = c.hasDisplay;
        // The lookup is replaced per case; the fixture's destructor clears it.
        useDisplayIDLookup(
            [hasDisplay](const ScreenInfo&) { return hasDisplay ? std::optional<std::uint32_t>(1) : std::nullopt; });
        alert.shown.clear();
        testing::internal::CaptureStdout();
        frameStore->toggleRecording();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Invalid Display for capture"), std::string::npos) << c.what;
        EXPECT_FALSE(recorder().isRecording) << c.what;
        EXPECT_TRUE(window->locks.empty()) << c.what;
        EXPECT_TRUE(devices.calls.empty()) << c.what;
        ASSERT_EQ(alert.shown.size(), 1u) << c.what;
        EXPECT_EQ(alert.shown[0].messageText, "Screen recording failed") << c.what;
        EXPECT_EQ(alert.shown[0].informativeText, c.alertText) << c.what;
    }
}

TEST_F(FrameStoreRecordingTest, AScreenThatIsAPartOfItsDisplayRecordsItsOwnAreaOfThatDisplay)
{
    // RIGHT is shown by no output of its own: it is the right part of output 7's picture, 120
    // points up from that picture's foot.
    screens.set({test::FakeScreens::screen(Rect(0, 0, 1920, 1200), 1, 72, "LEFT"),
                 test::FakeScreens::screen(Rect(1920, 120, 1920, 1080), 1, 72, "RIGHT")});
    window->onScreen = test::FakeScreens::screen(Rect(1920, 120, 1920, 1080), 1, 72, "RIGHT");
    // RIGHT resolves to display 7 with an origin of 1920, 120; every other screen has no
    // placement.
    useDisplayPlacementLookup([](const ScreenInfo& screen) {
        return screen.name == "RIGHT" ? std::optional<DisplayPlacement>(DisplayPlacement{7, {1920, 120}})
                                      : std::nullopt;
    });
    // The fake devices must list display 7 as capturable, or the start would fail.
    devices.displays.insert(7);
    window->setWindowFrame(Rect(2000, 300, 400, 300), false);
    frameStore->toggleRecording();
    // The start already read the placement synchronously, so the lookup can be cleared before the
    // checks.
    useDisplayPlacementLookup({});
    ASSERT_TRUE(recorder().isRecording);
    EXPECT_EQ(started().displayID, 7u);
    // 80 points into RIGHT and 180 up from its foot: 2000, 300 again on the display's picture.
    EXPECT_EQ(started().frame, Rect(2000, 300, 400, 300));
    EXPECT_TRUE(alert.shown.empty());
}

// The recorded area is the frame clipped to its screen, given relative to that screen's corner.
TEST_F(FrameStoreRecordingTest, AFramePartlyOffItsScreenRecordsOnlyThePartOnIt)
{
    // Past the left and lower edges: the part on screen, never a mirrored area beside it.
    window->setWindowFrame(Rect(-100, -50, 400, 300), false);
    frameStore->toggleRecording();
    ASSERT_TRUE(recorder().isRecording);
    // x from -100 to 300 clips to 0 to 300, and y from -50 to 250 clips to 0 to 250, giving 0, 0,
    // 300, 250.
    EXPECT_EQ(started().frame, Rect(0, 0, 300, 250));
    // Stopped so the second start below begins from an idle recorder.
    frameStore->toggleRecording();

    // On a second screen to the right, relative to that screen's corner.
    screens.set(
        {test::FakeScreens::screen(Rect(0, 0, 1280, 800)), test::FakeScreens::screen(Rect(1280, 0, 1920, 1080))});
    window->onScreen = test::FakeScreens::screen(Rect(1280, 0, 1920, 1080));
    window->setWindowFrame(Rect(3000, 900, 400, 300), false);
    frameStore->toggleRecording();
    ASSERT_TRUE(recorder().isRecording);
    // The screen spans x 1280 to 3200 and y 0 to 1080; the frame 3000 to 3400 by 900 to 1200 clips
    // to width 200 and height 180, and 3000 minus 1280 gives x 1720.
    EXPECT_EQ(started().frame, Rect(1720, 900, 200, 180));
}

// With no directory stored, a press first shows an alert and only after the chooser answers does
// recording start, asynchronously, so the test polls for it.
TEST_F(FrameStoreRecordingTest, WithoutACaptureDirectoryTheAlertAndTheChooserComeFirstAndAChosenFolderStarts)
{
    PreferencesStore::shared().captureDirectoryBookmark = std::nullopt;
    QTemporaryDir chosen;
    // The fake panel answers its next request with this path; std::nullopt would be a cancel.
    panels.answers.push_back(chosen.path());

    frameStore->toggleRecording();
    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText, "Capture Directory");
    EXPECT_EQ(alert.shown[0].informativeText,
              "There is no default Capture Directory specified for your screen captures. Let's pick one before "
              "continuing.\n\nAll subsequent screen captures will be saved in this directory.");
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::missingCaptureDirectoryAlert);
    EXPECT_FALSE(recorder().isRecording);

    ASSERT_TRUE(test::runUntil([&] { return recorder().isRecording.get(); }));
    ASSERT_EQ(panels.requests.size(), 1u);
    EXPECT_EQ(panels.requests[0].kind, "directory");
    // The stored directory is compared by its canonical path, which resolves any symbolic links in
    // the temporary folder's path.
    EXPECT_EQ(PreferencesStore::shared().captureDirectory(),
              QUrl::fromLocalFile(QFileInfo(chosen.path()).canonicalFilePath()));
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::none);
    expectDefaults("after choosing");
    EXPECT_TRUE(started().url.toLocalFile().startsWith(QFileInfo(chosen.path()).canonicalFilePath() + "/"));
    // Stopped, so the next press shows whether a second recording starts without asking again.
    frameStore->toggleRecording();

    // From now on a press records at once.
    alert.shown.clear();
    frameStore->toggleRecording();
    EXPECT_TRUE(recorder().isRecording);
    EXPECT_TRUE(alert.shown.empty());
    // Still one request: a stored directory skips the chooser.
    EXPECT_EQ(panels.requests.size(), 1u);
}

// A cancelled choice leaves the bookmark empty and starts nothing, while a folder chosen with Alt
// held stores the folder and opens the options dialog instead of recording.
TEST_F(FrameStoreRecordingTest, CancellingTheChooserStartsNothingAndAltAtTheChoiceOpensTheDialog)
{
    PreferencesStore::shared().captureDirectoryBookmark = std::nullopt;
    panels.answers.push_back(std::nullopt);
    frameStore->toggleRecording();
    // The alert-and-chooser sequence ends with no dialog shown, so that state marks its end.
    ASSERT_TRUE(test::runUntil([&] { return frameStore->visibleDialog.get() == VisibleDialogType::none; }));
    EXPECT_EQ(panels.requests.size(), 1u);
    EXPECT_FALSE(recorder().isRecording);
    EXPECT_EQ(PreferencesStore::shared().captureDirectoryBookmark.get(), std::nullopt);

    QTemporaryDir chosen;
    panels.answers.push_back(chosen.path());
    frameStore->toggleRecording();
    // Set after the press but before the panel answers, so the Alt is read when the folder is
    // chosen, not at the press.
    held = modifier::option; // held as the folder is chosen
    ASSERT_TRUE(
        test::runUntil([&] { return frameStore->visibleDialog.get() == VisibleDialogType::recordingConfigurator; }));
    EXPECT_FALSE(recorder().isRecording);
    EXPECT_TRUE(PreferencesStore::shared().captureDirectory().has_value());
}

// A folder that no longer exists is not stored, and starting without a directory gives the same
// alert, once for each of the two calls, without locking the window or touching the devices.
TEST_F(FrameStoreRecordingTest, AFolderThatCannotBeKeptOrIsGoneEndsInTheInvalidCaptureUrlAlert)
{
    PreferencesStore::shared().captureDirectoryBookmark = std::nullopt;
    testing::internal::CaptureStdout();
    // Chosen, then gone before it could be kept.
    frameStore->captureDirectoryChosen(QUrl::fromLocalFile(captures.path() + "/gone"));
    // The dialog's Apply after the folder went away.
    frameStore->startRecording(frameStore->recordingConfig);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(PreferencesStore::shared().captureDirectoryBookmark.get(), std::nullopt);
    ASSERT_EQ(alert.shown.size(), 2u);
    for (const auto& shown : alert.shown) {
        EXPECT_EQ(shown.messageText, "Invalid capture URL");
        EXPECT_EQ(shown.informativeText,
                  "Could not get a valid file for creating the screen capture. \n\nNo capture folder is "
                  "chosen, or the chosen one is gone: choose one as the Capture Directory in the "
                  "preferences (Appearance).");
    }
    // The start also logs the missing url to stdout.
    EXPECT_NE(out.find("Invalid url: null"), std::string::npos) << out;
    EXPECT_FALSE(recorder().isRecording);
    EXPECT_TRUE(window->locks.empty());
    EXPECT_TRUE(devices.calls.empty());
}

// While recording, every shortcut action must leave the store's state, the window, notices, the
// pasteboard and window capture untouched.
TEST_F(FrameStoreRecordingTest, EveryFrameActionIsIgnoredWhileRecording)
{
    test::FakeWindowCapture capture;
    // A capturable window is provided so that a capture request would be recorded if an action got
    // through.
    capture.addWindow(5, Rect(0, 0, 1280, 800), QColor(Qt::red));
    test::FakePasteboard pasteboard;
    frameStore->toggleRecording();
    ASSERT_TRUE(recorder().isRecording);

    const auto state = [&] {
        return std::make_tuple(frameStore->rows.get(), frameStore->columns.get(), frameStore->gutter.get(),
                               frameStore->goldenDivisions.get(), frameStore->goldenGridCorner.get(),
                               frameStore->hasThickBorder.get(), frameStore->hasOverlay.get(), frameStore->mode.get(),
                               frameStore->frame.get(), frameStore->visibleDialog.get());
    };
    const auto before = state();
    const int notices = Notifier::shared().shownCount();
    // allCases visits every ShortcutAction, so an action added later is covered here too.
    for (auto action : allCases<FrameStore::ShortcutAction>())
        frameStore->handleShortcut(action);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(window->changes.empty());
    EXPECT_EQ(Notifier::shared().shownCount(), notices);
    EXPECT_EQ(pasteboard.writes, 0);
    EXPECT_TRUE(capture.requests.empty());

    // Once stopped, the same keys act again.
    frameStore->toggleRecording();
    frameStore->handleShortcut(FrameStore::ShortcutAction::toggleThickBorder);
    frameStore->handleShortcut(FrameStore::ShortcutAction::moveRightBy10);
    EXPECT_TRUE(frameStore->hasThickBorder.get());
    // Toggling the border changes no window frame, so the one window change comes from the move.
    EXPECT_EQ(window->changes.size(), 1u);
}

// Each assignment to a recordingConfig field is expected to fire the store's own objectWillChange
// once; watch keeps the subscription alive for the test's scope.
TEST_F(FrameStoreRecordingTest, TheRecordingOptionsAnnounceTheirChangesAsTheStoresOwn)
{
    int changes = 0;
    Cancellable watch = frameStore->objectWillChange.sink([&](Void) { ++changes; });
    frameStore->recordingConfig.framesPerSecond = 20;
    frameStore->recordingConfig.openRecording = false;
    EXPECT_EQ(changes, 2);
}
