// Real recordings of the test's X server (Xvfb with a compositing manager), through the shared
// capture devices and the recorder, read back with FFmpeg.
#include "platform/x11/X11CaptureSession.h"

#include "platform/CaptureSession.h"
#include "platform/DisplayID.h"
#include "platform/ScreenCoordinates.h"
#include "platform/Screens.h"
#include "support/FakeDesktopServices.h"
#include "support/FileSizeLimit.h"
#include "support/MovieProbe.h"
#include "support/RecordingChecks.h"
#include "support/RunLoop.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"
#include "tools/frame/ScreenRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace solvandra;
using solvandra::test::FakeAlert;
using solvandra::test::FakeWorkspace;
using solvandra::test::probeMovie;

namespace {

// Takes the largest difference over the three channels and ignores alpha. For example,
// (40,170,220) against (42,165,220) gives max(2,5,0) = 5, so every colour tolerance below bounds
// the worst channel.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The screen shows a window once its client painted and the compositor put it there.
bool screenShows(QPoint point, QColor colour)
{
    return test::runUntil([&] {
        // Window 0 grabs from the whole screen. Each try takes one pixel, and runUntil keeps
        // polling until the colour is within 2 or it gives up.
        const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage();
        return !pixel.isNull() && distance(pixel.pixelColor(0, 0), colour) <= 2;
    });
}

// Each test starts from the first listed screen and its RandR display ID. Results come back
// through the fake alert and workspace, which collect what the recorder shows or opens, and
// through completions, which collects every completion handler result in order.
class X11CaptureSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto screens = Screens::list();
        ASSERT_FALSE(screens.empty());
        screen = screens.front();
        const auto id = displayID(screen);
        ASSERT_TRUE(id.has_value()) << "no RandR output for screen " << screen.name.toStdString();
        display = *id;
    }

    // The recorder's configuration for the area under a window (Qt geometry), as the Frame builds it.
    ScreenRecorder::Configuration configurationFor(QRect window, const QString& file)
    {
        ScreenRecorder::Configuration config;
        config.displayID = display;
        // The Qt rectangle is converted to the current screen coordinates and cropped to the
        // screen's frame. The result is dereferenced unchecked, so every area passed here must
        // give a crop.
        config.frame = *ScreenRecorder::cropRect(ScreenCoordinates::current().fromQt(QRectF(window)), screen.frame);
        config.url = QUrl::fromLocalFile(file);
        config.framesPerSecond = 15;
        config.openRecording = true;
        return config;
    }

    // Records for about `milliseconds` from the first frame and waits until the movie is written
    // (the output then opens it).
    void record(const ScreenRecorder::Configuration& config, int milliseconds)
    {
        // Counting opened URLs, rather than testing for emptiness, lets one test record more than
        // once. The pointer test's second recording must add a second entry.
        const auto before = workspace.opened.size();
        test::RecordingClock clock;
        recorder.start(config, [this](std::optional<ScreenRecorder::Error> error) { completions.push_back(error); });
        ASSERT_TRUE(recorder.isRecording);
        ASSERT_TRUE(clock.waitForFile(config.url.toLocalFile())) << "no movie file";
        clock.recordFor(milliseconds);
        recorded = clock.stopped();
        recorder.finish(std::nullopt);
        // Either outcome ends the wait: an opened movie on success or an alert on failure. A
        // failing save is then reported below with the alert's own text.
        ASSERT_TRUE(test::runUntil([&] { return workspace.opened.size() > before || !alert.shown.empty(); }, 15000));
        clock.finished(recorded);
        // The message is built only when the assertion fails, so shown[0] is read only when an
        // alert exists.
        ASSERT_TRUE(alert.shown.empty()) << alert.shown[0].informativeText.toStdString();
        ASSERT_EQ(workspace.opened.back(), config.url);
    }

    ScreenInfo screen;
    test::RecordedTime recorded; // of the last record()
    std::uint32_t display = 0;
    QTemporaryDir dir;
    FakeAlert alert;
    FakeWorkspace workspace;
    ScreenRecorder recorder;
    // Holds one entry per completion handler call, with nullopt for success. Tests compare the
    // whole vector, so an extra call shows up as an extra entry.
    std::vector<std::optional<ScreenRecorder::Error>> completions;
};

} // namespace

TEST_F(X11CaptureSessionTest, recordsWhatTheScreenShowsUnderTheFrameAtItsSizeRateAndDuration)
{
    const QColor colour(40, 170, 220);
    const QRect area(100, 120, 320, 240);
    test::PaintedWindow window(area, colour);
    ASSERT_TRUE(screenShows(area.center(), colour));
    test::XTestInput().moveTo({900, 600}); // the pointer away from the area

    const QString file = dir.filePath("movie.mov");
    // At 15 frames a second, 2000 ms is about 30 frames. The frame check below is given the
    // measured time in recorded, not this figure.
    record(configurationFor(area, file), 2000);

    const auto movie = probeMovie(file);
    ASSERT_TRUE(movie.opened);
    EXPECT_NE(movie.formatName.find("mov"), std::string::npos) << movie.formatName;
    EXPECT_EQ(movie.videoStreams, 1);
    EXPECT_EQ(movie.otherStreams, 0);
    EXPECT_EQ(movie.width, 320);
    EXPECT_EQ(movie.height, 240);
    EXPECT_EQ(movie.decodeErrors, 0);
    test::expectFramesMatchTheTime(movie, recorder.lastRecordingStatistics(), 15, recorded);
    // This bound is looser than the screen check's 2, because the decoded centre may differ
    // slightly from what was on screen.
    EXPECT_LE(distance(movie.centre, colour), 10) << movie.centre.name().toStdString();
    EXPECT_EQ(completions, (std::vector<std::optional<ScreenRecorder::Error>>{std::nullopt}));
}

TEST_F(X11CaptureSessionTest, drawsThePointerAndARingWhileAButtonIsPressedOnlyWhenAsked)
{
    const QColor colour(30, 30, 30);
    const QRect area(200, 150, 240, 180);
    test::PaintedWindow window(area, colour);
    ASSERT_TRUE(screenShows(area.center(), colour));
    test::XTestInput pointer;
    pointer.moveTo(area.center());
    pointer.press();
    // The pointer sits at the area's centre, so in the movie's own coordinates it is at half the
    // area: (120, 90) for 240 x 180.
    const QPoint centre(area.width() / 2, area.height() / 2); // in the movie

    // Is any pixel of the box below and right of the pointer's tip not the window's colour?
    auto cursorDrawn = [&](const QImage& frame) {
        // The box is 5 x 9 pixels, x 121..125 and y 91..99, just below and right of the tip. A
        // difference of more than 60 from the dark window colour counts as cursor.
        for (int y = centre.y() + 1; y < centre.y() + 10; ++y)
            for (int x = centre.x() + 1; x < centre.x() + 6; ++x)
                if (distance(frame.pixelColor(x, y), colour) > 60)
                    return true;
        return false;
    };
    struct Case {
        const char* what;
        bool mouse;
        bool clicks;
    };
    // The button stays pressed for both cases, so only the configuration differs: one asks for
    // pointer and clicks, the other for neither.
    for (const Case& c : {Case{"pointer and clicks", true, true}, Case{"neither", false, false}}) {
        SCOPED_TRACE(c.what);
        // c.mouse differs between the cases, so each recording gets its own file and the second
        // does not overwrite the first.
        auto config = configurationFor(area, dir.filePath(QString("%1.mov").arg(c.mouse)));
        config.captureMouse = c.mouse;
        config.captureMouseClicks = c.clicks;
        record(config, 700);
        const auto movie = probeMovie(config.url.toLocalFile());
        ASSERT_FALSE(movie.middleFrame.isNull());
        const QImage& frame = movie.middleFrame;
        // The ring runs about 14 pixels around the pointer; left of it no cursor is drawn.
        QColor ring = colour;
        // Scans x 102..110 on the pointer's row, left of the cursor's box, and keeps the lightest
        // pixel. Without a ring it stays the window's (30,30,30).
        for (int x = centre.x() - 18; x <= centre.x() - 10; ++x) {
            if (frame.pixelColor(x, centre.y()).lightness() > ring.lightness())
                ring = frame.pixelColor(x, centre.y());
        }
        EXPECT_EQ(cursorDrawn(frame), c.mouse);
        // A colour within 60 of white means the ring was drawn, and that must match the click
        // setting.
        EXPECT_EQ(distance(ring, Qt::white) < 60, c.clicks) << ring.name().toStdString();
        EXPECT_LE(distance(frame.pixelColor(10, 10), colour), 10); // the rest is the window
    }
}

TEST_F(X11CaptureSessionTest, aRecordingKilledMidWayLeavesAMovieThatStillPlays)
{
    const QColor colour(200, 60, 40);
    const QRect area(100, 100, 320, 240);
    test::PaintedWindow window(area, colour);
    ASSERT_TRUE(screenShows(area.center(), colour));
    // This is the same crop the fixture computes, handed to the child program as origin and size
    // in screen coordinates.
    const Rect crop = *ScreenRecorder::cropRect(ScreenCoordinates::current().fromQt(QRectF(area)), screen.frame);
    const QString file = dir.filePath("killed.mov");

    QProcess child;
    // Recording in a child process lets the kill below end it with no chance to finish, while this
    // process carries on. The first line the child writes must be "recording".
    child.start(SOLVANDRA_RECORD_UNTIL_KILLED,
                {file, QString::number(crop.origin.x), QString::number(crop.origin.y), QString::number(crop.size.width),
                 QString::number(crop.size.height), "15"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(10000));
    ASSERT_EQ(child.readLine().trimmed(), "recording");
    // Killed once the file holds its first fragment: about a second of movie, written whole.
    const double frame = 1.0 / 15;
    const auto aSecondPlays = [&] {
        const auto movie = probeMovie(file);
        // framesSpan plus one frame's duration measures the length played. For example, 15 frames
        // stamped 0 to 14/15 s span 0.933 s, and adding 1/15 gives 1.0. The 1e-6 absorbs
        // floating-point rounding.
        return movie.opened && movie.decodeErrors == 0 && movie.framesSpan + frame >= 1.0 - 1e-6;
    };
    ASSERT_TRUE(test::runUntil(aSecondPlays, 20000)) << "no fragment was written";
    child.kill(); // no chance to finish the movie
    ASSERT_TRUE(child.waitForFinished(5000));
    // On Unix, QProcess::kill sends SIGKILL, which QProcess reports as a crash exit rather than a
    // normal one.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const auto movie = probeMovie(file);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.videoStreams, 1);
    EXPECT_EQ(movie.width, 320);
    EXPECT_EQ(movie.decodeErrors, 0);
    EXPECT_GE(movie.framesSpan + frame, 1.0 - 1e-6); // at least the first second
    EXPECT_LE(distance(movie.centre, colour), 10);
}

TEST_F(X11CaptureSessionTest, badDisplaysAndFoldersEndInTheirAlertWithNothingLeftBehind)
{
    // An unwritable capture directory; root writes anywhere, so it gets /proc instead.
    QDir().mkdir(dir.filePath("locked"));
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString locked = geteuid() == 0 ? QString("/proc") : dir.filePath("locked");
    const QRect area(100, 100, 200, 150);

    struct Case {
        const char* what;
        std::uint32_t display;
        QString directory;
        QString text;
    };
    // Each case changes only the display or the directory. The file name inside that directory
    // comes from recordingFileURL.
    const std::vector<Case> cases = {
        {"an unwritable directory", display, locked, "Failed to save recording in the output file"},
        {"a display that does not exist", 0x7ffffff0u, dir.path(), "Failed to capture screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's fakes are shared across cases, so each case clears what the previous one
        // left before alerts and completions are counted.
        alert.shown.clear();
        completions.clear();
        const QUrl url = *ScreenRecorder::recordingFileURL(QUrl::fromLocalFile(c.directory));
        auto config = configurationFor(area, url.toLocalFile());
        config.displayID = c.display;
        recorder.start(config, [this](std::optional<ScreenRecorder::Error> error) { completions.push_back(error); });
        ASSERT_TRUE(test::runUntil([&] { return !alert.shown.empty(); }, 10000));
        EXPECT_EQ(alert.shown[0].messageText, "Screen recording failed");
        EXPECT_TRUE(alert.shown[0].informativeText.startsWith(c.text)) << alert.shown[0].informativeText.toStdString();
        EXPECT_EQ(completions.size(), 1u);
        EXPECT_FALSE(recorder.isRecording);
        EXPECT_FALSE(recorder.isClockRunning());
        // A failed start must leave no partial file at the URL the recorder chose.
        EXPECT_FALSE(QFileInfo::exists(url.toLocalFile()));
        EXPECT_TRUE(workspace.opened.empty());
    }
    QFile::setPermissions(dir.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(X11CaptureSessionTest, aDiskThatFillsEndsTheRecordingWithTheSaveAlertAndKeepsWhatPlays)
{
    const QColor colour(90, 90, 200);
    const QRect area(100, 100, 320, 240);
    test::PaintedWindow window(area, colour);
    ASSERT_TRUE(screenShows(area.center(), colour));
    const QString file = dir.filePath("full.mov");
    test::FileSizeLimit limit(4096); // a still screen fills it within seconds
    recorder.start(configurationFor(area, file),
                   [this](std::optional<ScreenRecorder::Error> error) { completions.push_back(error); });
    // There is no record() here: the recording runs until the size limit makes a write fail, so
    // the alert is the only end awaited.
    ASSERT_TRUE(test::runUntil([&] { return !alert.shown.empty(); }, 15000));
    EXPECT_TRUE(alert.shown[0].informativeText.startsWith("Failed to save recording in the output file"));
    EXPECT_EQ(completions,
              (std::vector<std::optional<ScreenRecorder::Error>>{ScreenRecorder::Error::failedToSaveOutputFile}));
    EXPECT_FALSE(recorder.isRecording);
    EXPECT_FALSE(recorder.isClockRunning());
    EXPECT_TRUE(workspace.opened.empty());
    // The whole fragments written before the disk filled still play; the torn one is cut off.
    EXPECT_LE(QFileInfo(file).size(), 4096);
    const auto movie = probeMovie(file);
    ASSERT_TRUE(movie.opened);
    // Requires at least the first second, by the same measure as the killed-recording test: span
    // plus one frame at 15 frames a second.
    EXPECT_GE(movie.framesSpan + 1.0 / 15, 1.0 - 1e-6) << "not the first second";
    EXPECT_EQ(movie.decodeErrors, 0);
}
