#pragma once

#include "platform/CaptureSession.h"
#include "base/Cancellable.h"
#include "base/Geometry.h"
#include "base/Published.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace solvandra {

// Records a rectangle of one display into a QuickTime movie file. One recorder serves the whole
// application (shared()); the Frame tool starts and stops it and shows what it publishes.
// Main thread only.
class ScreenRecorder {
public:
    enum class Error { failedToCreateCaptureInput, failedToSaveOutputFile, failedToCreateCaptureOutput };

    struct Configuration {
        std::uint32_t displayID = 0; // the display to capture (see displayID(const ScreenInfo&))
        Rect frame; // the crop: points, in the display's own coordinates, origin lower left
        QUrl url; // where the movie goes (see recordingFileURL)
        CaptureSessionPreset quality = CaptureSessionPreset::high;
        int framesPerSecond = 15; // the highest frame rate
        bool captureMouse = true;
        bool captureMouseClicks = true;
        bool openRecording = true; // open the movie with its default application once it is written
    };

    using Completion = std::function<void(std::optional<Error>)>;
    using Clock = std::function<QDateTime()>;

    // The movie output's recording delegate.
    class Coordinator final : public RecordingDelegate {
    public:
        explicit Coordinator(ScreenRecorder& parent);
        void didCountFrames(const QUrl& url, const RecordingStatistics& statistics) override;
        void didFinishRecording(const QUrl& url, const std::optional<QString>& error) override;

    private:
        friend class ScreenRecorder;
        ScreenRecorder* parent; // not owned; checked through alive before use
        std::weak_ptr<const bool> alive;
        bool openWhenWritten = false; // stopped normally with openRecording set
        std::optional<RecordingStatistics> statistics;
        std::optional<QString> folderProblem; // why the recordings folder could not be made
    };

    static ScreenRecorder& shared();

    // Tests give their own clock; the shared recorder reads the system's.
    explicit ScreenRecorder(Clock clock = &QDateTime::currentDateTime);
    ~ScreenRecorder();
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    ObjectWillChange objectWillChange;
    // True from the start of start() until the end of finish().
    Published<bool> isRecording{false, &objectWillChange};
    // The elapsed time shown to the user ("5s", "1m 5s"), once a second; nothing while idle and
    // during the first second.
    Published<std::optional<QString>> elapsedRecordingTime{std::nullopt, &objectWillChange};

    // Starts recording; ignored while recording. onComplete runs once, inside finish(), before
    // isRecording turns false.
    void start(Configuration config, Completion onComplete);
    // Ends the recording: nothing for a normal stop, else the failure to tell the user about.
    void finish(std::optional<Error> error);
    // The clock's step: the elapsed time since the start, published.
    void updateElapsedRecordingTime();

    // The request of the latest start, kept after the recording ended.
    const std::optional<Configuration>& config() const { return config_; }
    // The frames of the latest recording whose movie is finished, as its output counted them;
    // nothing until then, or when the output does not count.
    const std::optional<RecordingStatistics>& lastRecordingStatistics() const { return lastStatistics_; }
    bool isClockRunning() const { return recordingSubscription_.isActive(); }

    // "<directory>/<application name> Recordings/Recording <yyyy-MM-dd-HHmmss>.mov" in local
    // time, with " 2", " 3", ... before ".mov" when that file exists already. Nothing without a
    // local directory.
    static std::optional<QUrl> recordingFileURL(const std::optional<QUrl>& directory);
    static std::optional<QUrl> recordingFileURL(const std::optional<QUrl>& directory, const QDateTime& now);

    // The modal alert "Screen recording failed" with the error's text, and below it the reason
    // when one is known.
    static void showError(Error error, const QString& reason = {});
    // "Failed to capture screen", "Failed to save recording in the output file", "Failed to create the output file".
    static QString alertText(Error error);
    // The case's name, for diagnostics ("failedToSaveOutputFile").
    static QString name(Error error);
    // Minutes and seconds, abbreviated, zero units left out: "0s", "5s", "1m", "1m 5s", "75m 3s".
    static std::optional<QString> elapsedText(double seconds);

    // The crop of a recording: the window's frame, cut to its screen's frame, relative to the
    // screen's lower-left corner (both frames in screen points, y up). Nothing when they do not
    // overlap.
    static std::optional<Rect> cropRect(const Rect& windowFrame, const Rect& screenFrame);

private:
    void configureSession();

    Clock clock_;
    std::unique_ptr<CaptureSession> session_;
    std::shared_ptr<MovieFileOutput> output_;
    std::optional<Configuration> config_;
    std::optional<QString> failureReason_; // told with the next failure alert
    std::optional<RecordingStatistics> lastStatistics_;
    Completion onComplete_;
    bool isEnding_ = false;
    std::optional<QDateTime> recordingStartTime_;
    Cancellable recordingSubscription_;
    std::shared_ptr<Coordinator> coordinator_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace solvandra
