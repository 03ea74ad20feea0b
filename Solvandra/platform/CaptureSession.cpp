#include "platform/CaptureSession.h"

#include "base/MainQueue.h"
#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

#include <QGuiApplication>

namespace solvandra {

namespace {

// Where there is no display to record: no screen can be captured.
class NoCaptureSession final : public CaptureSession {
public:
    void beginConfiguration() override {}
    void commitConfiguration() override {}
    void setSessionPreset(CaptureSessionPreset) override {}
    bool canAddInput(const ScreenInput&) override { return false; }
    void addInput(std::shared_ptr<ScreenInput>) override {}
    bool canAddOutput(const MovieFileOutput&) override { return false; }
    void addOutput(std::shared_ptr<MovieFileOutput>) override {}
    void startRunning() override {}
    void stopRunning() override {}
};

class NoMovieFileOutput final : public MovieFileOutput {
public:
    void startRecording(const QUrl& url, std::shared_ptr<RecordingDelegate> delegate) override
    {
        // The delegate is told later on the main queue, not inside startRecording(). The lambda
        // holds the shared pointer, so the delegate lives until it has been told.
        mainqueue::async(
            [url, delegate] { delegate->didFinishRecording(url, QString("There is no display to record")); });
    }
    void stopRecording() override {}
};

class NoCaptureDevices final : public CaptureDevices {
public:
    std::unique_ptr<CaptureSession> makeSession() override { return std::make_unique<NoCaptureSession>(); }
    std::shared_ptr<ScreenInput> makeScreenInput(std::uint32_t) override { return nullptr; }
    std::shared_ptr<MovieFileOutput> makeMovieFileOutput() override { return std::make_shared<NoMovieFileOutput>(); }
};

CaptureDevices*& installed()
{
    static CaptureDevices* devices = nullptr;
    return devices;
}

CaptureDevices& displayDevices()
{
    // The lambda runs once. release() hands the object to a raw static pointer that is never
    // deleted, so it lasts as long as the process.
    static CaptureDevices* own = []() -> CaptureDevices* {
        if (auto devices = backend().makeCaptureDevices())
            return devices.release();
        return new NoCaptureDevices;
    }();
    return *own;
}

} // namespace

// The installed pointer is checked on every call, so setShared(nullptr) brings back the display's
// own back end.
CaptureDevices& CaptureDevices::shared() { return installed() ? *installed() : displayDevices(); }

void CaptureDevices::setShared(CaptureDevices* devices) { installed() = devices; }

} // namespace solvandra
