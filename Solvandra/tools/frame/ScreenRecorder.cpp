#include "tools/frame/ScreenRecorder.h"

#include "common/Notifier.h"
#include "platform/Alert.h"
#include "base/FileError.h"
#include "base/RepeatingTimer.h"
#include "platform/Workspace.h"
#include "services/AppInfo.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <iostream>
#include <utility>

namespace solvandra {

ScreenRecorder::Coordinator::Coordinator(ScreenRecorder& parent) : parent(&parent), alive(parent.alive_) {}

void ScreenRecorder::Coordinator::didCountFrames(const QUrl& url, const RecordingStatistics& counted)
{
    std::cout << "Recorded " << counted.frames << " frames, " << counted.droppedFrames
              << " dropped: " << url.toLocalFile().toStdString() << std::endl;
    statistics = counted;
    if (!alive.expired())
        parent->lastStatistics_ = counted;
}

void ScreenRecorder::Coordinator::didFinishRecording(const QUrl& url, const std::optional<QString>& error)
{
    if (!error) {
        // A movie with gaps says so: the machine could not keep up with the frame rate.
        if (statistics && statistics->droppedFrames > 0) {
            const auto ticks = statistics->frames + statistics->droppedFrames;
            Notifier::shared().show(
                3,
                Notifier::iconNotice(
                    "frame-tool",
                    Notifier::labelledValue(
                        "Recording saved",
                        QString("%1 of %2 frames dropped").arg(statistics->droppedFrames).arg(ticks))));
        }
        // Opened only once the movie is whole, and only when there is one to open.
        if (openWhenWritten && QFileInfo(url.toLocalFile()).isFile())
            Workspace::shared().open(url);
        return;
    }
    std::cout << error->toStdString() << std::endl;
    if (alive.expired())
        return;
    // The alert says why, so the user can free the disk or choose another folder. A recordings
    // folder that could not be made says more than the file missing in it.
    const QString reason = folderProblem.value_or(*error);
    // The failure of an earlier recording must not end the one running now: it is only reported.
    if (parent->isRecording && parent->coordinator_.get() != this) {
        showError(Error::failedToSaveOutputFile, reason);
        return;
    }
    parent->failureReason_ = reason;
    parent->finish(Error::failedToSaveOutputFile);
}

ScreenRecorder& ScreenRecorder::shared()
{
    static ScreenRecorder* recorder = new ScreenRecorder; // lives as long as the process
    return *recorder;
}

ScreenRecorder::ScreenRecorder(Clock clock) : clock_(std::move(clock)) {}

ScreenRecorder::~ScreenRecorder()
{
    recordingSubscription_.cancel();
    if (output_)
        output_->stopRecording();
    if (session_)
        session_->stopRunning();
}

void ScreenRecorder::start(Configuration config, Completion onComplete)
{
    if (isRecording)
        return;
    isRecording = true;
    config_ = std::move(config);
    onComplete_ = std::move(onComplete);
    lastStatistics_.reset();

    session_ = CaptureDevices::shared().makeSession();
    session_->beginConfiguration();
    configureSession();
    if (!session_) // the set-up failed, and finish() has told the user
        return;
    session_->commitConfiguration();

    // The recordings folder inside the capture directory. A capture directory that is gone (a
    // drive unplugged) is not made again: the movie output then reports the file it cannot write.
    const QFileInfo file(config_->url.toLocalFile());
    const QDir folder = file.absoluteDir();
    std::optional<QString> folderProblem;
    if (!folder.exists() && QFileInfo(folder.absolutePath()).dir().exists()
        && ::mkdir(QFile::encodeName(folder.absolutePath()).constData(), 0777) != 0 && errno != EEXIST)
        folderProblem =
            QString::fromStdString(fileErrorCause(errno, QFile::encodeName(folder.absolutePath()).toStdString()));
    // An existing file is never removed: names are unique (recordingFileURL), and the movie
    // output refuses to write over a file.

    coordinator_ = std::make_shared<Coordinator>(*this);
    coordinator_->folderProblem = std::move(folderProblem);
    recordingStartTime_ = clock_();

    recordingSubscription_ = repeatingTimer(1, [this] { updateElapsedRecordingTime(); });

    session_->startRunning();
    output_->startRecording(config_->url, coordinator_);
}

void ScreenRecorder::configureSession()
{
    if (!session_ || !config_)
        return;
    CaptureDevices& devices = CaptureDevices::shared();
    session_->setSessionPreset(config_->quality);
    std::shared_ptr<ScreenInput> input = devices.makeScreenInput(config_->displayID);
    if (!input) {
        finish(Error::failedToCreateCaptureInput);
        return;
    }
    input->setMinFrameDuration(1, std::max(1, config_->framesPerSecond));
    input->setCapturesCursor(config_->captureMouse);
    input->setCapturesMouseClicks(config_->captureMouseClicks);
    input->setCropRect(config_->frame);
    if (!session_->canAddInput(*input)) {
        finish(Error::failedToCreateCaptureInput);
        return;
    }
    session_->addInput(input);
    output_ = devices.makeMovieFileOutput();
    if (!session_->canAddOutput(*output_)) {
        finish(Error::failedToCreateCaptureOutput);
        return;
    }
    // Nothing can be written without the movie writer (a broken install): say why.
    if (auto reason = output_->prepare()) {
        std::cout << reason->toStdString() << std::endl;
        failureReason_ = std::move(reason);
        finish(Error::failedToCreateCaptureOutput);
        return;
    }
    session_->addOutput(output_);
}

void ScreenRecorder::finish(std::optional<Error> error)
{
    if (isEnding_)
        return;
    isEnding_ = true;

    recordingSubscription_.cancel();
    recordingStartTime_.reset();
    elapsedRecordingTime = std::nullopt;

    // The movie is opened once the output has written it whole, and never after a failure.
    if (coordinator_ && config_ && config_->openRecording && !error)
        coordinator_->openWhenWritten = true;
    if (output_) {
        output_->stopRecording();
        output_.reset();
    }
    if (session_) {
        session_->stopRunning();
        session_.reset();
    }
    coordinator_.reset();

    if (error)
        showError(*error, std::exchange(failureReason_, std::nullopt).value_or(QString()));
    failureReason_.reset();
    if (onComplete_) {
        Completion completion = std::move(onComplete_);
        onComplete_ = nullptr;
        completion(error);
    }
    isRecording = false;
    isEnding_ = false;
}

void ScreenRecorder::updateElapsedRecordingTime()
{
    if (!recordingStartTime_)
        return;
    elapsedRecordingTime = elapsedText(recordingStartTime_->msecsTo(clock_()) / 1000.0);
}

std::optional<QUrl> ScreenRecorder::recordingFileURL(const std::optional<QUrl>& directory)
{
    return recordingFileURL(directory, QDateTime::currentDateTime());
}

std::optional<QUrl> ScreenRecorder::recordingFileURL(const std::optional<QUrl>& directory, const QDateTime& now)
{
    if (!directory || !directory->isLocalFile())
        return std::nullopt;
    const QString folder = QDir(directory->toLocalFile()).filePath(AppInfo::name() + " Recordings");
    const QString stem = folder + "/Recording " + now.toLocalTime().toString("yyyy-MM-dd-HHmmss");
    // Two recordings in one second must not share a file: the second would replace the first.
    QString path = stem + ".mov";
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + " " + QString::number(n) + ".mov";
    return QUrl::fromLocalFile(path);
}

QString ScreenRecorder::alertText(Error error)
{
    switch (error) {
    case Error::failedToCreateCaptureInput:
        return "Failed to capture screen";
    case Error::failedToSaveOutputFile:
        return "Failed to save recording in the output file";
    case Error::failedToCreateCaptureOutput:
        return "Failed to create the output file";
    }
    return {};
}

QString ScreenRecorder::name(Error error)
{
    switch (error) {
    case Error::failedToCreateCaptureInput:
        return "failedToCreateCaptureInput";
    case Error::failedToSaveOutputFile:
        return "failedToSaveOutputFile";
    case Error::failedToCreateCaptureOutput:
        return "failedToCreateCaptureOutput";
    }
    return {};
}

void ScreenRecorder::showError(Error error, const QString& reason)
{
    const QString text = reason.isEmpty() ? alertText(error) : alertText(error) + "\n\n" + reason;
    Alert::shared().runModal({"Screen recording failed", text, {}, AlertStyle::warning});
}

std::optional<QString> ScreenRecorder::elapsedText(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Whole seconds as a stopwatch counts them; the clock's tick may come a hair early.
    const long long total = std::max(0LL, static_cast<long long>(std::floor(seconds + 0.05)));
    const long long minutes = total / 60, rest = total % 60;
    if (minutes == 0)
        return QString("%1s").arg(rest);
    if (rest == 0)
        return QString("%1m").arg(minutes);
    return QString("%1m %2s").arg(minutes).arg(rest);
}

std::optional<Rect> ScreenRecorder::cropRect(const Rect& windowFrame, const Rect& screenFrame)
{
    const Rect visible = windowFrame.standardized().intersection(screenFrame.standardized());
    if (visible.isEmpty())
        return std::nullopt;
    return visible.offsetBy(-screenFrame.minX(), -screenFrame.minY());
}

} // namespace solvandra
