#pragma once

// Capture sessions that record what they are asked and write a stand-in movie file, installed as
// the shared capture devices for the lifetime of the fake. Reports reach the delegate on a later
// pass of the main run loop, as the real ones do.
#include "platform/CaptureSession.h"
#include "base/MainQueue.h"

#include <QFile>
#include <QStringList>

#include <memory>
#include <set>

namespace solvandra::test {

class FakeCaptureDevices final : public CaptureDevices {
public:
    FakeCaptureDevices() { CaptureDevices::setShared(this); }
    ~FakeCaptureDevices() override { CaptureDevices::setShared(nullptr); }
    FakeCaptureDevices(const FakeCaptureDevices&) = delete;
    FakeCaptureDevices& operator=(const FakeCaptureDevices&) = delete;

    // What the recorder asked, in order: "session", "begin", "preset high", "input 7",
    // "frame duration 1/15", "cursor on", "clicks off", "crop 10,20 300x200", "add input",
    // "add output", "commit", "start running", "record <path>", "stop recording", "stop running".
    QStringList calls;
    std::set<std::uint32_t> displays{1}; // the displays that can be captured
    bool acceptsInput = true;
    bool acceptsOutput = true;
    std::optional<QString> errorAtStop; // what the output reports once stopped
    std::optional<QString> unavailable; // why the output cannot write (prepare())
    std::optional<RecordingStatistics> statistics; // the frames the output reports, when it counts them
    int reports = 0; // delegate calls made so far
    int runningSessions = 0;

    // The current recording fails now (a disk that filled up), as the output would report it.
    void failRecording(const QString& error)
    {
        if (auto delegate = std::exchange(delegate_, nullptr))
            report(delegate, url_, error);
    }

    std::unique_ptr<CaptureSession> makeSession() override
    {
        calls << "session";
        return std::make_unique<Session>(*this);
    }

    std::shared_ptr<ScreenInput> makeScreenInput(std::uint32_t displayID) override
    {
        calls << QString("input %1").arg(displayID);
        if (!displays.count(displayID))
            return nullptr;
        return std::make_shared<Input>(*this);
    }

    std::shared_ptr<MovieFileOutput> makeMovieFileOutput() override { return std::make_shared<Output>(*this); }

private:
    void report(std::shared_ptr<RecordingDelegate> delegate, QUrl url, std::optional<QString> error)
    {
        std::weak_ptr<bool> alive = alive_;
        mainqueue::async([this, alive, delegate, url, error, counted = statistics] {
            if (alive.expired()) // a report left over from an earlier test
                return;
            ++reports;
            if (counted)
                delegate->didCountFrames(url, *counted);
            delegate->didFinishRecording(url, error);
        });
    }

    class Input final : public ScreenInput {
    public:
        explicit Input(FakeCaptureDevices& fake) : fake_(fake) {}
        void setMinFrameDuration(std::int64_t value, std::int32_t timescale) override
        {
            fake_.calls << QString("frame duration %1/%2").arg(value).arg(timescale);
        }
        void setCapturesCursor(bool on) override { fake_.calls << QString("cursor %1").arg(on ? "on" : "off"); }
        void setCapturesMouseClicks(bool on) override { fake_.calls << QString("clicks %1").arg(on ? "on" : "off"); }
        void setCropRect(const Rect& r) override
        {
            fake_.calls
                << QString("crop %1,%2 %3x%4").arg(r.origin.x).arg(r.origin.y).arg(r.size.width).arg(r.size.height);
        }

    private:
        FakeCaptureDevices& fake_;
    };

    class Output final : public MovieFileOutput {
    public:
        explicit Output(FakeCaptureDevices& fake) : fake_(fake) {}
        // Creates the file as the real output does: new, never over another.
        void startRecording(const QUrl& url, std::shared_ptr<RecordingDelegate> delegate) override
        {
            fake_.calls << "record " + url.toLocalFile();
            QFile file(url.toLocalFile());
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                fake_.report(delegate, url, QString("cannot create the file"));
                return;
            }
            file.write("movie");
            fake_.delegate_ = std::move(delegate);
            fake_.url_ = url;
        }
        void stopRecording() override
        {
            fake_.calls << "stop recording";
            if (auto delegate = std::exchange(fake_.delegate_, nullptr))
                fake_.report(delegate, fake_.url_, fake_.errorAtStop);
        }
        std::optional<QString> prepare() override { return fake_.unavailable; }

    private:
        FakeCaptureDevices& fake_;
    };

    class Session final : public CaptureSession {
    public:
        explicit Session(FakeCaptureDevices& fake) : fake_(fake) {}
        ~Session() override { stopRunning(); }
        void beginConfiguration() override { fake_.calls << "begin"; }
        void commitConfiguration() override { fake_.calls << "commit"; }
        void setSessionPreset(CaptureSessionPreset preset) override
        {
            const char* names[] = {"high", "medium", "low"};
            fake_.calls << QString("preset %1").arg(names[static_cast<int>(preset)]);
        }
        bool canAddInput(const ScreenInput&) override { return fake_.acceptsInput; }
        void addInput(std::shared_ptr<ScreenInput>) override { fake_.calls << "add input"; }
        bool canAddOutput(const MovieFileOutput&) override { return fake_.acceptsOutput; }
        void addOutput(std::shared_ptr<MovieFileOutput>) override { fake_.calls << "add output"; }
        void startRunning() override
        {
            fake_.calls << "start running";
            running_ = true;
            ++fake_.runningSessions;
        }
        void stopRunning() override
        {
            if (!running_)
                return;
            fake_.calls << "stop running";
            running_ = false;
            --fake_.runningSessions;
        }

    private:
        FakeCaptureDevices& fake_;
        bool running_ = false;
    };

    std::shared_ptr<RecordingDelegate> delegate_; // of the recording being written
    QUrl url_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace solvandra::test
