#pragma once

#include "base/Geometry.h"
#include "platform/CaptureSessionPreset.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>

namespace solvandra {

// Screen recording: a session joins a screen input to a movie-file output. Configure it between
// beginConfiguration() and commitConfiguration(), start it running (frames flow), then record.
// Everything here is called on the main thread.

// What became of a recording's frames.
struct RecordingStatistics {
    std::int64_t frames = 0; // in the movie
    std::int64_t droppedFrames = 0; // ticks of the frame rate while recording that have no frame in the movie
    bool operator==(const RecordingStatistics&) const = default;
};

// Told when a recording's file is finished. Called on the main thread, once per recording.
class RecordingDelegate {
public:
    virtual ~RecordingDelegate() = default;
    // Right before didFinishRecording(), from outputs that count their frames.
    virtual void didCountFrames(const QUrl& url, const RecordingStatistics& statistics)
    {
        (void)url;
        (void)statistics;
    }
    // error: nothing when the whole movie was written; else what went wrong.
    virtual void didFinishRecording(const QUrl& url, const std::optional<QString>& error) = 0;
};

// One display as a source of frames.
class ScreenInput {
public:
    virtual ~ScreenInput() = default;
    // Frames come at most once per value/timescale seconds (1/fps: value 1, timescale fps).
    virtual void setMinFrameDuration(std::int64_t value, std::int32_t timescale) = 0;
    virtual void setCapturesCursor(bool captures) = 0;
    virtual void setCapturesMouseClicks(bool captures) = 0;
    // Only this rectangle is recorded: points, in the display's own coordinates with the origin
    // at its lower-left corner.
    virtual void setCropRect(const Rect& rect) = 0;
};

// Writes the frames of its session to a movie file.
class MovieFileOutput {
public:
    virtual ~MovieFileOutput() = default;
    // The movie goes to url (a local file, created new); the delegate is kept until it has been
    // told the file is finished, whatever becomes of the output.
    virtual void startRecording(const QUrl& url, std::shared_ptr<RecordingDelegate> delegate) = 0;
    // Writing ends; the file is finished afterwards and the delegate told then.
    virtual void stopRecording() = 0;
    // Loads what writing a movie needs unless it is loaded (the first recording does it): nothing
    // when the output can write, else why it cannot, for the user.
    virtual std::optional<QString> prepare() { return std::nullopt; }
};

class CaptureSession {
public:
    virtual ~CaptureSession() = default;
    virtual void beginConfiguration() = 0;
    virtual void commitConfiguration() = 0;
    virtual void setSessionPreset(CaptureSessionPreset preset) = 0;
    virtual bool canAddInput(const ScreenInput& input) = 0;
    virtual void addInput(std::shared_ptr<ScreenInput> input) = 0;
    virtual bool canAddOutput(const MovieFileOutput& output) = 0;
    virtual void addOutput(std::shared_ptr<MovieFileOutput> output) = 0;
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;
};

// Makes the capture objects of the display's back end.
class CaptureDevices {
public:
    virtual ~CaptureDevices() = default;

    // The display's own back end, or the one installed with setShared().
    static CaptureDevices& shared();
    static void setShared(CaptureDevices* devices); // nullptr: the display's own

    virtual std::unique_ptr<CaptureSession> makeSession() = 0;
    // Nothing when the display cannot be captured (unknown, unplugged, no display at all).
    virtual std::shared_ptr<ScreenInput> makeScreenInput(std::uint32_t displayID) = 0;
    virtual std::shared_ptr<MovieFileOutput> makeMovieFileOutput() = 0;
};

} // namespace solvandra
