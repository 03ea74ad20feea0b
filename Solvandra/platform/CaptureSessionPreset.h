#pragma once

namespace solvandra {

// The quality a capture session records at, against the size of its movie: the encoder's
// constant-quality level (x264's CRF 18, 23, 28).
enum class CaptureSessionPreset { high, medium, low };

} // namespace solvandra
