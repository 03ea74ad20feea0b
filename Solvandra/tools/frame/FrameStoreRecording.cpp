// Recording the framed area: the record button, the capture directory, the start and the end.
#include "tools/frame/FrameStore.h"

#include "common/PreferencesStore.h"
#include "platform/Alert.h"
#include "platform/DisplayID.h"
#include "platform/FilePanels.h"
#include "base/MainQueue.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace solvandra {

namespace {

// The dialog offers 5 to 30; anything else still records at a rate the recorder takes.
int wholeFramesPerSecond(double value)
{
    // A non-finite rate falls back to the default configuration's rate, because std::clamp would
    // pass NaN straight through.
    if (!std::isfinite(value))
        return static_cast<int>(RecordingConfiguration().framesPerSecond.get());
    // For example, 29.97 stays in range and truncates to 29, 0.4 rises to 1, and 5000 drops to
    // 1000.
    return static_cast<int>(std::trunc(std::clamp(value, 1.0, 1000.0)));
}

const QString captureDirectoryText =
    "There is no default Capture Directory specified for your screen captures. Let's pick one before continuing."
    "\n\nAll subsequent screen captures will be saved in this directory.";

// Why a press on the record button records nothing.
QString noDisplayText(const std::optional<ScreenInfo>& screen, bool onScreen)
{
    const QString again = "\n\nMove the Frame onto another screen and record again.";
    // A missing screen and a crop that misses the screen both count as the Frame lying on no
    // screen. Only a screen without a display placement gets the message that names it.
    if (!screen || !onScreen)
        return "The Frame lies on no screen, so there is nothing to record." + again;
    return "No display output shows all of the screen \"" + screen->name
        + "\" that the Frame is on, so the Frame cannot record there." + again;
}

} // namespace

// An unset modifierFlags counts as no modifiers held. Because equality is exact, Alt together with
// Shift or with caps lock does not count.
bool FrameStore::isOptionAloneHeld() const { return modifierFlags && modifierFlags() == modifier::option; }

void FrameStore::toggleRecording()
{
    ScreenRecorder& recorder = ScreenRecorder::shared();
    // A running recording is stopped first, whatever modifiers are held. The window is unlocked
    // here without waiting for the recorder's completion callback.
    if (recorder.isRecording) {
        recorder.finish(std::nullopt);
        if (auto handle = window.lock())
            handle->setLocked(false);
        return;
    }

    // Without a capture directory, the flow is an alert followed by the directory chooser. A
    // chosen folder continues in captureDirectoryChosen, which records or opens the options.
    if (!PreferencesStore::shared().captureDirectory()) {
        // The state is set before the modal alert, so the information panel stays disabled through
        // both the alert and the chooser.
        visibleDialog = VisibleDialogType::missingCaptureDirectoryAlert;
        QWidget* owner = nullptr;
        if (auto handle = window.lock())
            owner = handle->panelOwner();
        Alert::shared().runModal({"Capture Directory", captureDirectoryText, {}, AlertStyle::informational, owner});
        // The Frame may have closed while the alert was up.
        auto handle = window.lock();
        if (!handle)
            return;
        // The panel's callbacks can run after the store is gone; the weak pointer to lifetime_
        // makes them do nothing then.
        std::weak_ptr<int> alive = lifetime_;
        FilePanels::showDirectoryPanel(
            handle->panelOwner(),
            [this, alive](const QString& path) {
                if (alive.lock())
                    captureDirectoryChosen(QUrl::fromLocalFile(path));
            },
            [this, alive] {
                // Cancelled: nothing starts, and the panel is usable again.
                if (alive.lock() && visibleDialog.get() == VisibleDialogType::missingCaptureDirectoryAlert)
                    visibleDialog = VisibleDialogType::none;
            });
        // Nothing records from this press; the recording waits for the chooser.
        return;
    }

    recordOrConfigure();
}

void FrameStore::captureDirectoryChosen(const QUrl& folder)
{
    // A folder that cannot be kept leaves none: the start below then says so.
    PreferencesStore::shared().captureDirectoryBookmark = PreferencesStore::makeBookmark(folder);
    // This clears only the alert state set by toggleRecording, so a different dialog opened in the
    // meantime stays up.
    if (visibleDialog.get() == VisibleDialogType::missingCaptureDirectoryAlert)
        visibleDialog = VisibleDialogType::none;
    // Alt is checked again here, when the folder is chosen, not at the original press.
    recordOrConfigure();
}

void FrameStore::recordOrConfigure()
{
    // Alt alone opens the options dialog; its Apply, applyRecordingConfig, later records with
    // recordingConfig.
    if (isOptionAloneHeld()) {
        visibleDialog = VisibleDialogType::recordingConfigurator;
        return;
    }
    // A default-constructed configuration is used, not recordingConfig, so edits made in the
    // dialog apply only through its Apply.
    const RecordingConfiguration defaults;
    startRecording(defaults);
}

void FrameStore::applyRecordingConfig()
{
    visibleDialog = VisibleDialogType::none;
    std::weak_ptr<int> alive = lifetime_;
    // recordingConfig is read when the queued block runs. The lifetime check covers a store
    // destroyed before that pass.
    mainqueue::async([this, alive] {
        if (alive.lock())
            startRecording(recordingConfig);
    });
}

void FrameStore::startRecording(const RecordingConfiguration& config)
{
    ScreenRecorder& recorder = ScreenRecorder::shared();
    // A second start would be ignored by the recorder and leave the window locked for good.
    if (recorder.isRecording)
        return;
    // Each value here depends on the one before it. Without a window there is no screen, so the
    // function returns without showing the alert below.
    auto handle = window.lock();
    const auto screen = handle ? handle->screen() : std::nullopt;
    const auto placement = screen ? displayPlacement(*screen) : std::nullopt;
    // Only what lies on the window's screen can be recorded.
    auto crop = screen ? ScreenRecorder::cropRect(handle->windowFrame(), screen->frame) : std::nullopt;
    // Only the console line and, when a window exists, the alert result from this; the window has
    // not been locked yet.
    if (!placement || !crop) {
        std::cout << "Invalid Display for capture" << std::endl;
        // The press must not look ignored: say why nothing records.
        if (handle)
            Alert::shared().runModal({"Screen recording failed",
                                      noDisplayText(screen, crop.has_value()),
                                      {},
                                      AlertStyle::warning,
                                      handle->panelOwner()});
        return;
    }
    // The screen may be a part of its display's picture.
    crop->origin.x += placement->origin.x;
    // For example, with the screen placed at (1920, 0) in its display, a crop at (100, 50) becomes
    // (2020, 50).
    crop->origin.y += placement->origin.y;

    const auto directory = PreferencesStore::shared().captureDirectory();
    const auto fileURL = ScreenRecorder::recordingFileURL(directory);
    // The cause below depends on whether any capture directory is set at all.
    if (!fileURL) {
        const auto url = config.url.get();
        std::cout << "Invalid url: " << (url ? url->toString().toStdString() : std::string("null")) << std::endl;
        // What the user can do about it.
        const QString cause = directory
            ? QString("\u201C%1\u201D is not a folder on this computer: choose another as the "
                      "Capture Directory in the preferences (Appearance).")
                  .arg(directory->toString())
            : QString("No capture folder is chosen, or the chosen one is gone: choose one as "
                      "the Capture Directory in the preferences (Appearance).");
        // handle is not null here: a crop exists only with a screen, and a screen only with a
        // window.
        Alert::shared().runModal({"Invalid capture URL",
                                  "Could not get a valid file for creating the screen capture. \n\n" + cause,
                                  {},
                                  AlertStyle::warning,
                                  handle->panelOwner()});
        return;
    }

    // The window is locked only after every check has passed, so a failed start leaves it free.
    // toggleRecording or recordingCompleted unlocks it again.
    handle->setLocked(true);
    ScreenRecorder::Configuration recording;
    recording.displayID = placement->displayID;
    recording.frame = *crop;
    recording.url = *fileURL;
    recording.quality = preset(config.quality);
    recording.framesPerSecond = wholeFramesPerSecond(config.framesPerSecond);
    recording.captureMouse = config.captureMouse;
    recording.captureMouseClicks = config.captureMouseClicks;
    recording.openRecording = config.openRecording;
    handle.reset();

    std::weak_ptr<int> alive = lifetime_;
    // The completion handler runs however the recording ends. The lifetime check keeps it from
    // reaching a destroyed store.
    recorder.start(recording, [this, alive](std::optional<ScreenRecorder::Error> error) {
        if (alive.lock())
            recordingCompleted(error);
    });
}

void FrameStore::recordingCompleted(std::optional<ScreenRecorder::Error> error)
{
    // This is also reached after toggleRecording's own unlock, when the user stops the recording.
    if (auto handle = window.lock())
        handle->setLocked(false);
    // The error is only logged and is never shown to the user here.
    std::cout << "Completed screen recording, error: " << (error ? ScreenRecorder::name(*error).toStdString() : "nil")
              << std::endl;
}

} // namespace solvandra
