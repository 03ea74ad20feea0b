// The recorder over the real capture session and movie writer of the test's X server: what the
// user is told when the movie cannot be written, and frames that are dropped when the writer
// cannot keep up.
#include "tools/frame/ScreenRecorder.h"

#include "common/Notifier.h"
#include "platform/DisplayID.h"
#include "platform/MovieWriter.h"
#include "platform/Screens.h"
#include "support/FakeDesktopServices.h"
#include "support/FilePermissionsHold.h"
#include "support/FileSizeLimit.h"
#include "support/MovieProbe.h"
#include "support/RecordingChecks.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace solvandra;
using solvandra::test::FakeAlert;
using solvandra::test::FakeWorkspace;

namespace {

// Holds up every conversion of a picture while closed, as a machine too busy to convert would.
class Gate {
public:
    // Closing only affects conversions that arrive later; a caller already past pass() is not held
    // back.
    void close()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    // Sets the flag under the lock but notifies after releasing it, so woken callers of pass()
    // need not block on the mutex again; notify_all releases every held conversion at once.
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Counts the arrival before waiting, so arrivals() rises as soon as a conversion is held,
    // which is what the stalled test waits for; the predicate form of wait also absorbs spurious
    // wakeups.
    void pass()
    {
        std::unique_lock lock(mutex_);
        ++arrivals_;
        changed_.wait(lock, [&] { return open_; });
    }
    int arrivals() const
    {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    // Mutable so the const arrivals() can still lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int arrivals_ = 0;
};

// The real writer, its conversions passing the gate first.
class GatedWriter final : public MovieWriter {
public:
    GatedWriter(std::unique_ptr<MovieWriter> writer, std::shared_ptr<Gate> gate)
        : writer_(std::move(writer)), gate_(std::move(gate))
    {
    }
    // Both write and convert pass the gate, so a closed gate holds both conversion paths; encode
    // and the other members forward straight to the wrapped writer.
    bool write(const std::uint8_t* pixels, int bytesPerLine, std::int64_t microseconds) override
    {
        gate_->pass();
        return writer_->write(pixels, bytesPerLine, microseconds);
    }
    std::unique_ptr<MoviePicture> makePicture() override { return writer_->makePicture(); }
    std::size_t pictureBytes() const override { return writer_->pictureBytes(); }
    bool convert(const std::uint8_t* pixels, int bytesPerLine, MoviePicture& picture) override
    {
        gate_->pass();
        return writer_->convert(pixels, bytesPerLine, picture);
    }
    bool encode(MoviePicture& picture, std::int64_t microseconds) override
    {
        return writer_->encode(picture, microseconds);
    }
    bool finish() override { return writer_->finish(); }
    const std::string& error() const override { return writer_->error(); }
    const std::string& path() const override { return writer_->path(); }
    std::int64_t framesWritten() const override { return writer_->framesWritten(); }
    std::string encoderName() const override { return writer_->encoderName(); }
    int width() const override { return writer_->width(); }
    int height() const override { return writer_->height(); }

private:
    std::unique_ptr<MovieWriter> writer_;
    std::shared_ptr<Gate> gate_;
};

// Each test records a 320 by 240 region of the first listed screen, which it finds by the screen's
// RandR output.
class ScreenRecorderX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, since without a screen or an output id there
        // is nothing to capture.
        const auto screens = Screens::list();
        ASSERT_FALSE(screens.empty());
        screen = screens.front();
        const auto id = displayID(screen);
        ASSERT_TRUE(id.has_value()) << "no RandR output for screen " << screen.name.toStdString();
        display = *id;
    }
    // Clears any wrap a test installed with setWrap, so the gated writer does not carry over into
    // later tests.
    void TearDown() override { MovieWriter::setWrap(nullptr); }

    // openRecording is on, so a saved movie ends up in workspace.opened; the tests wait on that or
    // on an alert to know the recording is over.
    ScreenRecorder::Configuration configuration(const QString& file) const
    {
        ScreenRecorder::Configuration config;
        config.displayID = display;
        config.frame = Rect(100, 100, 320, 240);
        config.url = QUrl::fromLocalFile(file);
        config.framesPerSecond = 15;
        config.openRecording = true;
        return config;
    }

    void start(const ScreenRecorder::Configuration& config)
    {
        // Each completion is appended with its error, or nullopt on success, so a test can check
        // that exactly one arrived and which one.
        recorder.start(config, [this](std::optional<ScreenRecorder::Error> error) { completions.push_back(error); });
    }

    test::SharedSettings notices; // notices on
    ScreenInfo screen;
    std::uint32_t display = 0;
    QTemporaryDir dir;
    FakeAlert alert;
    FakeWorkspace workspace;
    ScreenRecorder recorder;
    std::vector<std::optional<ScreenRecorder::Error>> completions;
};

} // namespace

TEST_F(ScreenRecorderX11Test, framesThatFindNoSparePictureAreDroppedAndEachTickIsCounted)
{
    auto gate = std::make_shared<Gate>();
    MovieWriter::setWrap([gate](std::unique_ptr<MovieWriter> writer) -> std::unique_ptr<MovieWriter> {
        return std::make_unique<GatedWriter>(std::move(writer), gate);
    });
    // Closed before start, so the movie's very first conversion is held.
    gate->close();
    const QString file = dir.filePath("stalled.mov");
    test::RecordingClock clock;
    start(configuration(file));
    ASSERT_TRUE(clock.waitForFile(file)) << "no movie file";
    // The converter holds the first picture: the grabbed ones wait until none is spare.
    ASSERT_TRUE(test::runUntil([&] { return gate->arrivals() > 0; }, 10000));
    clock.recordFor(2000); // two seconds from the movie's first frame stalled,
    gate->open();
    clock.recordFor(3000); // the last of three running again
    test::RecordedTime recorded = clock.stopped();
    // Taken before finishing, so the check below counts only the notice this recording adds.
    const int shown = Notifier::shared().shownCount();
    recorder.finish(std::nullopt);
    // Either an opened movie or an alert ends the wait; the next line fails the test in the alert
    // case.
    ASSERT_TRUE(test::runUntil([&] { return !workspace.opened.empty() || !alert.shown.empty(); }, 15000));
    clock.finished(recorded);
    // The streamed text is only built when the assertion fails, which is when an alert exists, so
    // shown[0] is never read from an empty list.
    ASSERT_TRUE(alert.shown.empty()) << alert.shown[0].informativeText.toStdString();

    const auto counted = recorder.lastRecordingStatistics();
    ASSERT_TRUE(counted);
    // Two seconds at 15 frames a second with eight pictures to grab into.
    EXPECT_GT(counted->droppedFrames, 10);
    const auto movie = test::probeMovie(file);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.decodeErrors, 0);
    test::expectFramesMatchTheTime(movie, counted, 15, recorded);
    // The user is told how many of the ticks gave no frame.
    ASSERT_EQ(Notifier::shared().shownCount(), shown + 1);
    // The total is frames written plus dropped: 22 dropped with 53 written reads "22 of 75 frames
    // dropped".
    EXPECT_EQ(std::get<LabelledValue>(Notifier::shared().lastNotice()->content.message),
              (LabelledValue{"Recording saved",
                             QString("%1 of %2 frames dropped")
                                 .arg(counted->droppedFrames)
                                 .arg(counted->frames + counted->droppedFrames)}));
}

TEST_F(ScreenRecorderX11Test, aFullDiskAndAFolderThatCannotBeWrittenAreToldInTheAlert)
{
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // The owner may read and list the folder but cannot create files in it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    struct Case {
        const char* what;
        QString directory;
        qint64 fileSizeLimit; // 0: none
        QString cause;
    };
    // The full-disk case writes into the ordinary temporary folder and relies on the 4096-byte
    // file size limit to make writing fail.
    const std::vector<Case> cases = {
        // A still screen outgrows 4 KB within seconds.
        {"a full disk", dir.path(), 4096, "The file is larger than the disk or the system allows."},
        {"a folder without write permission", locked, 0, "The folder \u201C" + locked + "\u201D cannot be written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared each round so the checks see only this case's alert and completion.
        alert.shown.clear();
        completions.clear();
        // The file name comes from the recorder's own naming inside the case's folder, as a real
        // recording would choose it.
        const QString file = ScreenRecorder::recordingFileURL(QUrl::fromLocalFile(c.directory))->toLocalFile();
        {
            // The holds live only in this block, so the size limit and permissions hold end before
            // the checks and before the next case starts.
            test::FilePermissionsHold permissions;
            std::optional<test::FileSizeLimit> limit;
            // Only the full-disk case sets a limit; otherwise the optional stays empty.
            if (c.fileSizeLimit)
                limit.emplace(static_cast<rlim_t>(c.fileSizeLimit));
            start(configuration(file));
            ASSERT_TRUE(test::runUntil([&] { return !alert.shown.empty(); }, 15000));
        }
        EXPECT_EQ(alert.shown[0].messageText, "Screen recording failed");
        EXPECT_EQ(alert.shown[0].informativeText, "Failed to save recording in the output file\n\n" + c.cause);
        // Exactly one completion, carrying failedToSaveOutputFile, is expected for each case.
        EXPECT_EQ(completions,
                  (std::vector<std::optional<ScreenRecorder::Error>>{ScreenRecorder::Error::failedToSaveOutputFile}));
        EXPECT_FALSE(recorder.isRecording);
        // No movie is opened when saving fails, even though openRecording is on.
        EXPECT_TRUE(workspace.opened.empty());
    }
    // Gives write permission back after all cases, so the temporary directory's cleanup finds an
    // ordinary folder.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
