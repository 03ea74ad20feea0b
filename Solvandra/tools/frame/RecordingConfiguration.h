#pragma once

#include "platform/CaptureSessionPreset.h"
#include "base/Published.h"
#include "base/RawValue.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace solvandra {

// How good a recording looks, against how large its file grows.
enum class RecordingQuality { high, medium, low };

template <> struct RawValues<RecordingQuality> {
    static constexpr std::array<std::pair<RecordingQuality, std::string_view>, 3> table{{
        {RecordingQuality::high, "high"},
        {RecordingQuality::medium, "medium"},
        {RecordingQuality::low, "low"},
    }};
};

// The name in the recording dialog: "High", "Medium", "Low".
QString title(RecordingQuality quality);

// The capture-session preset that records at this quality.
CaptureSessionPreset preset(RecordingQuality quality);

// The options of a recording, as the recording dialog edits them. None of them is persisted.
class RecordingConfiguration {
public:
    RecordingConfiguration() = default;
    RecordingConfiguration(const RecordingConfiguration&) = delete;
    RecordingConfiguration& operator=(const RecordingConfiguration&) = delete;

    ObjectWillChange objectWillChange;
    std::optional<QUrl> directoryUrl; // kept with the options; nothing reads or sets it
    Published<std::optional<QUrl>> url{std::nullopt, &objectWillChange}; // named in the invalid-URL diagnostic
    Published<double> framesPerSecond{15.0, &objectWillChange};
    Published<bool> captureMouseClicks{true, &objectWillChange};
    Published<bool> captureMouse{true, &objectWillChange};
    Published<bool> openRecording{true, &objectWillChange};
    Published<RecordingQuality> quality{RecordingQuality::high, &objectWillChange};
};

} // namespace solvandra
