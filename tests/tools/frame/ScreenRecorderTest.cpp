// The recorder over a fake capture session: what it asks of the session, every alert and every
// way a recording ends, the clock and the file names.
#include "tools/frame/ScreenRecorder.h"

#include "common/Notifier.h"
#include "support/FakeCaptureDevices.h"
#include "support/FakeDesktopServices.h"
#include "support/RunLoop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;
using solvandra::test::FakeAlert;
using solvandra::test::FakeCaptureDevices;
using solvandra::test::FakeWorkspace;
using Error = ScreenRecorder::Error;

namespace {

// A fixed start time makes the generated file names and elapsed texts the same on every run.
const QDateTime startTime(QDate(2025, 1, 2), QTime(3, 4, 5));

class ScreenRecorderTest : public ::testing::Test {
protected:
    // The recorder reads its clock through this lambda, so a test moves time simply by assigning
    // `now`.
    ScreenRecorderTest() : recorder([this] { return now; })
    {
        // The sink delivers the current value on subscription. That is why the recorded values
        // begin with an initial `false`.
        recording = recorder.isRecording.sink([this](bool value) { recordingValues.push_back(value); });
        elapsed = recorder.elapsedRecordingTime.sink(
            [this](const std::optional<QString>& text) { elapsedValues.push_back(text); });
    }

    // The name is computed from the current `now` and the files already on disk, so after a
    // recording in the same second it returns the next free name.
    QUrl movieURL() const { return *ScreenRecorder::recordingFileURL(QUrl::fromLocalFile(dir.path()), now); }

    // The frame here matches the "crop 10,20 300x200" call that the session is expected to
    // receive.
    ScreenRecorder::Configuration configuration() const
    {
        ScreenRecorder::Configuration config;
        config.displayID = 1;
        config.frame = Rect(10, 20, 300, 200);
        config.url = movieURL();
        config.framesPerSecond = 15;
        return config;
    }

    // Starts with a completion that notes each call and how many alerts had been shown by then.
    void start(ScreenRecorder::Configuration config)
    {
        // Each completion also notes how many alerts had been shown and whether the recorder still
        // reported recording, so the tests can check the order of these events.
        recorder.start(std::move(config), [this](std::optional<Error> error) {
            completions.push_back(error);
            alertsAtCompletion.push_back(static_cast<int>(alert.shown.size()));
            recordingAtCompletion.push_back(recorder.isRecording);
        });
    }

    // Lets the output's pending report arrive.
    void awaitReports(int count)
    {
        ASSERT_TRUE(test::runUntil([&] { return devices.reports >= count; }));
    }

    // The fakes and `now` are declared before the recorder, so they exist when it is built and
    // outlive it.
    QTemporaryDir dir;
    QDateTime now = startTime;
    FakeCaptureDevices devices;
    FakeAlert alert;
    FakeWorkspace workspace;
    ScreenRecorder recorder;
    std::vector<bool> recordingValues;
    std::vector<std::optional<QString>> elapsedValues;
    std::vector<std::optional<Error>> completions;
    std::vector<int> alertsAtCompletion;
    std::vector<bool> recordingAtCompletion;
    // The subscriptions are declared last and destroyed first, so no published value can be pushed
    // into vectors that are already gone.
    Cancellable recording;
    Cancellable elapsed;
};

} // namespace

TEST_F(ScreenRecorderTest, startConfiguresTheSessionAndRecordsIntoANewRecordingsFolder)
{
    auto config = configuration();
    config.quality = CaptureSessionPreset::medium;
    config.framesPerSecond = 20;
    config.captureMouse = false;
    const QString path = config.url.toLocalFile();
    start(config);

    EXPECT_TRUE(recorder.isRecording);
    EXPECT_TRUE(recorder.isClockRunning());
    // The frame rate of 20 becomes a frame duration of 1/20, `captureMouse` false turns the cursor
    // off, and clicks keep their default of on. Recording to the file starts only after the
    // session is committed and running.
    EXPECT_EQ(
        devices.calls,
        QStringList({"session", "begin", "preset medium", "input 1", "frame duration 1/20", "cursor off", "clicks on",
                     "crop 10,20 300x200", "add input", "add output", "commit", "start running", "record " + path}));
    EXPECT_TRUE(QFile::exists(path)); // the folder was made for it
    EXPECT_EQ(recorder.config()->url, config.url);
    EXPECT_TRUE(alert.shown.empty());
    EXPECT_TRUE(completions.empty());
}

TEST_F(ScreenRecorderTest, aNormalStopEndsTheSessionAndCallsTheCompletionOnceBeforeIdle)
{
    start(configuration());
    devices.calls.clear();
    // With no error this is a normal stop.
    recorder.finish(std::nullopt);

    EXPECT_EQ(devices.calls, QStringList({"stop recording", "stop running"}));
    EXPECT_EQ(devices.runningSessions, 0);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], std::nullopt);
    EXPECT_EQ(recordingAtCompletion[0], true); // observers see idle only after the completion
    EXPECT_FALSE(recorder.isRecording);
    EXPECT_FALSE(recorder.isClockRunning());
    EXPECT_EQ(recordingValues, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(alert.shown.empty());
    EXPECT_TRUE(recorder.config().has_value()); // kept after the end
}

// The recorder is reused across the cases, so each failure must leave it idle, or the next start
// would be ignored. An uncapturable display (99) and a refused input both map to the input error.
TEST_F(ScreenRecorderTest, everySetUpFailureShowsItsAlertAndLeavesTheRecorderIdle)
{
    struct Case {
        const char* what;
        std::uint32_t display;
        bool input;
        bool output;
        Error error;
        QString text;
    };
    const std::vector<Case> cases = {
        {"a display that cannot be captured", 99, true, true, Error::failedToCreateCaptureInput,
         "Failed to capture screen"},
        {"an input the session refuses", 1, false, true, Error::failedToCreateCaptureInput, "Failed to capture screen"},
        {"an output the session refuses", 1, true, false, Error::failedToCreateCaptureOutput,
         "Failed to create the output file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alert.shown.clear();
        completions.clear();
        alertsAtCompletion.clear();
        devices.acceptsInput = c.input;
        devices.acceptsOutput = c.output;
        auto config = configuration();
        config.displayID = c.display;
        start(config);

        ASSERT_EQ(alert.shown.size(), 1u);
        EXPECT_EQ(alert.shown[0].messageText, "Screen recording failed");
        EXPECT_EQ(alert.shown[0].informativeText, c.text);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0], c.error);
        EXPECT_EQ(alertsAtCompletion[0], 1); // the alert first, then the completion
        EXPECT_FALSE(recorder.isRecording);
        EXPECT_FALSE(recorder.isClockRunning());
        EXPECT_EQ(recorder.elapsedRecordingTime.get(), std::nullopt);
        EXPECT_EQ(devices.runningSessions, 0);
        EXPECT_FALSE(devices.calls.contains("start running"));
        // A failed setup leaves no movie file behind.
        EXPECT_FALSE(QFile::exists(config.url.toLocalFile()));
        EXPECT_TRUE(workspace.opened.empty());
    }
}

TEST_F(ScreenRecorderTest, anOutputThatCannotLoadItsWriterSaysWhyAndNothingRuns)
{
    // The reason the writer could not load is appended below the output error's text, after a
    // blank line.
    devices.unavailable = "Screen recording needs Solvandra's movie writer, which could not be loaded:\n"
                          "/opt/x/lib/solvandra/movie-writer.so: cannot open shared object file";
    const auto config = configuration();
    start(config);

    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText, "Screen recording failed");
    EXPECT_EQ(alert.shown[0].informativeText, "Failed to create the output file\n\n" + *devices.unavailable);
    EXPECT_EQ(completions, (std::vector<std::optional<Error>>{Error::failedToCreateCaptureOutput}));
    EXPECT_FALSE(recorder.isRecording);
    EXPECT_FALSE(recorder.isClockRunning());
    EXPECT_FALSE(devices.calls.contains("start running"));
    EXPECT_FALSE(QFile::exists(config.url.toLocalFile()));

    // The reason belongs to that failure only.
    devices.unavailable.reset();
    devices.acceptsOutput = false;
    start(configuration());
    ASSERT_EQ(alert.shown.size(), 2u);
    EXPECT_EQ(alert.shown[1].informativeText, "Failed to create the output file");
}

// The statistics pair is counted against its sum: {438, 12} gives "12 of 450". A notice appears
// only when frames were dropped and the movie did not fail.
TEST_F(ScreenRecorderTest, droppedFramesAreNoticedOnceTheMovieIsWritten)
{
    struct Case {
        const char* what;
        RecordingStatistics statistics;
        std::optional<QString> error;
        std::optional<QString> notice; // the value under "Recording saved"
    };
    const std::vector<Case> cases = {
        {"every frame", {450, 0}, std::nullopt, std::nullopt},
        {"some dropped", {438, 12}, std::nullopt, "12 of 450 frames dropped"},
        {"a failed movie: the alert says enough", {100, 5}, "No space left on device", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alert.shown.clear();
        devices.statistics = c.statistics;
        devices.errorAtStop = c.error;
        start(configuration());
        // Starting clears the previous recording's statistics. They return only with the output's
        // report.
        EXPECT_EQ(recorder.lastRecordingStatistics(), std::nullopt);
        const int shown = Notifier::shared().shownCount();
        // The fake's report counter runs across the cases, so each case waits for one report more
        // than it has already seen.
        const int reports = devices.reports;
        recorder.finish(std::nullopt);
        awaitReports(reports + 1);

        EXPECT_EQ(recorder.lastRecordingStatistics(), c.statistics);
        EXPECT_EQ(alert.shown.size(), c.error ? 1u : 0u);
        if (!c.notice) {
            EXPECT_EQ(Notifier::shared().shownCount(), shown);
            continue;
        }
        ASSERT_EQ(Notifier::shared().shownCount(), shown + 1);
        const Notice& notice = *Notifier::shared().lastNotice();
        EXPECT_EQ(notice.duration, 3);
        EXPECT_EQ(notice.content.icon, "frame-tool");
        EXPECT_EQ(std::get<LabelledValue>(notice.content.message), (LabelledValue{"Recording saved", *c.notice}));
    }
}

TEST_F(ScreenRecorderTest, aWriteFailureWhileRecordingEndsItWithTheSaveAlertAndOpensNothing)
{
    auto config = configuration();
    config.openRecording = true;
    start(config);
    // Simulates the output failing mid-recording. Its report arrives asynchronously, hence the
    // wait.
    devices.failRecording("No space left on device");
    awaitReports(1);

    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText, "Screen recording failed");
    // The output's reason below the case's text.
    EXPECT_EQ(alert.shown[0].informativeText, "Failed to save recording in the output file\n\nNo space left on device");
    EXPECT_EQ(completions, (std::vector<std::optional<Error>>{Error::failedToSaveOutputFile}));
    EXPECT_FALSE(recorder.isRecording);
    EXPECT_FALSE(recorder.isClockRunning());
    EXPECT_EQ(devices.runningSessions, 0);
    EXPECT_TRUE(workspace.opened.empty());
}

TEST_F(ScreenRecorderTest, aFileThatCannotBeCreatedEndsTheRecordingWithTheSaveAlert)
{
    // The capture directory went away meanwhile: it is not made again, so nothing lands elsewhere.
    auto config = configuration();
    // This capture folder does not exist. The failure arrives as the output's report rather than
    // at start.
    const QString gone = dir.filePath("unplugged drive");
    config.url = *ScreenRecorder::recordingFileURL(QUrl::fromLocalFile(gone), now);
    start(config);
    awaitReports(1);

    EXPECT_FALSE(QDir(gone).exists());
    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].informativeText, "Failed to save recording in the output file\n\ncannot create the file");
    EXPECT_EQ(completions, (std::vector<std::optional<Error>>{Error::failedToSaveOutputFile}));
    EXPECT_FALSE(recorder.isRecording);
    EXPECT_FALSE(recorder.isClockRunning());
    EXPECT_TRUE(workspace.opened.empty());
}

TEST_F(ScreenRecorderTest, aFailureReportAfterANormalStopShowsTheAlertOnceWithoutAnotherCompletion)
{
    auto config = configuration();
    config.openRecording = true;
    start(config);
    devices.errorAtStop = "could not finish the movie";
    recorder.finish(std::nullopt);
    // The completion runs at the stop itself, so the later failure report only adds the alert.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(alert.shown.empty());
    awaitReports(1);

    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].informativeText,
              "Failed to save recording in the output file\n\ncould not finish the movie");
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_FALSE(recorder.isRecording);
    EXPECT_TRUE(workspace.opened.empty()); // a movie that failed is not opened
}

TEST_F(ScreenRecorderTest, theMovieIsOpenedOnceWrittenOnlyWhenAskedAndOnlyWhenItExists)
{
    struct Case {
        const char* what;
        bool open;
        bool fileRemains;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"asked", true, true, true},
        {"not asked", false, true, false},
        {"asked, but the file is gone", true, false, false},
    };
    int reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        workspace.opened.clear();
        // Each case moves the clock on by a second, so its file name is new.
        now = now.addSecs(1);
        auto config = configuration();
        config.openRecording = c.open;
        start(config);
        recorder.finish(std::nullopt);
        EXPECT_TRUE(workspace.opened.empty()); // not before the output has written it whole
        // Removing the file between the stop and the report shows that the recorder checks for the
        // file before opening it.
        if (!c.fileRemains)
            QFile::remove(config.url.toLocalFile());
        awaitReports(++reports);
        EXPECT_EQ(workspace.opened, c.opened ? std::vector<QUrl>{config.url} : std::vector<QUrl>{});
        EXPECT_TRUE(alert.shown.empty());
    }
}

TEST_F(ScreenRecorderTest, startWhileRecordingIsIgnored)
{
    start(configuration());
    auto other = configuration();
    other.displayID = 2;
    other.framesPerSecond = 5;
    bool otherCompleted = false;
    devices.calls.clear();
    // A second start while recording makes no session calls and keeps the running configuration,
    // and its completion is never called.
    recorder.start(other, [&](std::optional<Error>) { otherCompleted = true; });

    EXPECT_TRUE(devices.calls.isEmpty());
    EXPECT_EQ(recorder.config()->displayID, 1u);
    EXPECT_EQ(recorder.config()->framesPerSecond, 15);
    recorder.finish(std::nullopt);
    EXPECT_EQ(completions.size(), 1u); // the running recording's own completion
    EXPECT_FALSE(otherCompleted);
}

TEST_F(ScreenRecorderTest, finishFromInsideTheCompletionReturnsAtOnce)
{
    int calls = 0;
    // Finishing again from inside the completion, even with an error, is ignored: no second call
    // and no alert.
    recorder.start(configuration(), [&](std::optional<Error>) {
        ++calls;
        recorder.finish(Error::failedToSaveOutputFile);
    });
    recorder.finish(std::nullopt);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(alert.shown.empty());
    EXPECT_FALSE(recorder.isRecording);
}

TEST_F(ScreenRecorderTest, aLateFailureOfAnEarlierRecordingDoesNotEndTheRunningOne)
{
    start(configuration());
    devices.errorAtStop = "could not finish the movie";
    recorder.finish(std::nullopt); // its report is still on its way
    // The error is cleared before the second start, so only the first recording's late report
    // carries it. That report shows its alert but leaves the second recording running.
    devices.errorAtStop.reset();
    now = now.addSecs(1);
    start(configuration());
    awaitReports(1);

    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].informativeText,
              "Failed to save recording in the output file\n\ncould not finish the movie");
    EXPECT_TRUE(recorder.isRecording);
    EXPECT_TRUE(recorder.isClockRunning());
    EXPECT_EQ(completions.size(), 1u); // only the first recording's
}

TEST_F(ScreenRecorderTest, stopWithinTheFirstSecondLeavesNoElapsedTime)
{
    start(configuration());
    // 900 ms is under a second, so no elapsed text is ever published.
    now = now.addMSecs(900);
    recorder.finish(std::nullopt);
    for (const auto& value : elapsedValues)
        EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(recorder.elapsedRecordingTime.get(), std::nullopt);
}

TEST_F(ScreenRecorderTest, theClockPublishesTheElapsedTimeEverySecondUntilTheEnd)
{
    start(configuration());
    EXPECT_EQ(recorder.elapsedRecordingTime.get(), std::nullopt);
    now = now.addSecs(5);
    // The clock publishes on its own timer, so this waits up to 3000 ms for the first value.
    ASSERT_TRUE(test::runUntil([&] { return recorder.elapsedRecordingTime.get().has_value(); }, 3000));
    EXPECT_EQ(recorder.elapsedRecordingTime.get(), QString("5s"));
    now = now.addSecs(60);
    // A direct update reflects the new time at once, without waiting for the timer.
    recorder.updateElapsedRecordingTime();
    EXPECT_EQ(recorder.elapsedRecordingTime.get(), QString("1m 5s"));
    recorder.finish(std::nullopt);
    EXPECT_EQ(recorder.elapsedRecordingTime.get(), std::nullopt);
    recorder.updateElapsedRecordingTime(); // no start time any more: nothing to show
    EXPECT_EQ(recorder.elapsedRecordingTime.get(), std::nullopt);
}

TEST(ScreenRecorderElapsedText, minutesAndSecondsAbbreviatedWithoutZeroUnits)
{
    // Zero units are left out, minutes do not roll over into hours, and negative input shows as
    // "0s". NaN gives no text at all.
    const std::vector<std::pair<double, QString>> cases = {
        {0, "0s"},  {5, "5s"},     {4.97, "5s"},  {4.5, "4s"},      {59.9, "59s"},
        {60, "1m"}, {65, "1m 5s"}, {3600, "60m"}, {3725, "62m 5s"}, {-3, "0s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ScreenRecorder::elapsedText(seconds), text) << seconds;
    EXPECT_EQ(ScreenRecorder::elapsedText(std::nan("")), std::nullopt);
}

TEST_F(ScreenRecorderTest, theFileIsNamedAfterTheApplicationAndTheStartTimeAndNeverReused)
{
    // No folder, or a URL that is not a local file, yields no file URL.
    EXPECT_EQ(ScreenRecorder::recordingFileURL(std::nullopt, now), std::nullopt);
    EXPECT_EQ(ScreenRecorder::recordingFileURL(QUrl("https://example.com/movies"), now), std::nullopt);

    const QString folder = dir.path() + "/Solvandra Recordings/";
    EXPECT_EQ(movieURL().toLocalFile(), folder + "Recording 2025-01-02-030405.mov");

    // Two recordings in the same second: the second gets its own file, the first stays.
    start(configuration());
    recorder.finish(std::nullopt);
    QFile first(folder + "Recording 2025-01-02-030405.mov");
    ASSERT_TRUE(first.exists());
    EXPECT_EQ(movieURL().toLocalFile(), folder + "Recording 2025-01-02-030405 2.mov");
    start(configuration());
    recorder.finish(std::nullopt);
    EXPECT_EQ(movieURL().toLocalFile(), folder + "Recording 2025-01-02-030405 3.mov");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "movie");
    EXPECT_TRUE(QFile::exists(folder + "Recording 2025-01-02-030405 2.mov"));
}

TEST(ScreenRecorderCrop, theVisiblePartOfTheWindowRelativeToItsScreen)
{
    const Rect main(0, 0, 1280, 800);
    const Rect right(1280, -200, 1920, 1080);
    struct Case {
        const char* what;
        Rect window;
        Rect screen;
        std::optional<Rect> crop;
    };
    // The window is intersected with its screen, then shifted to the screen's origin. Trace for
    // the second screen: (1300, −100) minus (1280, −200) gives (20, 100). For (−50, −30, 200, 100)
    // on the main screen, the visible part is x 0–150 and y 0–70. A window entirely off its
    // screen, or one with no area, yields no crop.
    const std::vector<Case> cases = {
        {"inside the main screen", Rect(100, 100, 400, 300), main, Rect(100, 100, 400, 300)},
        {"past the left and bottom edges", Rect(-50, -30, 200, 100), main, Rect(0, 0, 150, 70)},
        {"past the right and top edges", Rect(1200, 700, 200, 200), main, Rect(1200, 700, 80, 100)},
        {"on a screen with its own origin", Rect(1300, -100, 200, 100), right, Rect(20, 100, 200, 100)},
        {"off its screen", Rect(-500, 0, 200, 100), main, std::nullopt},
        {"no area", Rect(100, 100, 0, 50), main, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenRecorder::cropRect(c.window, c.screen), c.crop) << c.what;
}
