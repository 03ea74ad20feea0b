/*
 * Maps each recording quality one to one onto its dialog name and its capture-session preset. A
 * value outside the three cases gives an empty title and the high preset.
 */
#include "tools/frame/RecordingConfiguration.h"

namespace solvandra {

QString title(RecordingQuality quality)
{
    switch (quality) {
    case RecordingQuality::high:
        return "High";
    case RecordingQuality::medium:
        return "Medium";
    case RecordingQuality::low:
        return "Low";
    }
    return {};
}

CaptureSessionPreset preset(RecordingQuality quality)
{
    switch (quality) {
    case RecordingQuality::high:
        return CaptureSessionPreset::high;
    case RecordingQuality::medium:
        return CaptureSessionPreset::medium;
    case RecordingQuality::low:
        return CaptureSessionPreset::low;
    }
    return CaptureSessionPreset::high;
}

} // namespace solvandra
