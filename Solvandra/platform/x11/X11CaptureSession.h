#pragma once

#include "platform/CaptureSession.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace solvandra {

// Screen recording on X11: a worker thread with its own connection grabs the cropped area of the
// root window (what the compositor put on screen) through MIT-SHM, draws the XFixes cursor and a
// ring for a pressed button into it, and hands the frames to a MovieWriter. Nothing when the
// display cannot be reached.
std::unique_ptr<CaptureDevices> makeX11CaptureDevices();

// What a finished recording held, counted by its worker: the capture ticks of its frame rate from
// its first frame to the stop, the frames the movie got, and the ticks that gave it none (a grab
// that overran its period, a picture the encoder had no room for).
struct X11RecordingTally {
    std::int64_t ticks = 0;
    std::int64_t written = 0;
    std::int64_t dropped = 0;
};

// The tally of the last recording of this process whose movie is finished; its delegate is told
// after it is kept here. Nothing before the first one.
std::optional<X11RecordingTally> lastX11RecordingTally();

// Waits for every recording that is still being finished (movies flushed and closed). The
// application's quit does this, so a recording stopped on the way out is not cut short.
void finishPendingX11Recordings();

} // namespace solvandra
