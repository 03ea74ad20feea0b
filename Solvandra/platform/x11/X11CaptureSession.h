#pragma once

#include "platform/CaptureSession.h"

#include <memory>

namespace solvandra {

// Screen recording on X11: a worker thread with its own connection grabs the cropped area of the
// root window (what the compositor put on screen) through MIT-SHM, draws the XFixes cursor and a
// ring for a pressed button into it, and hands the frames to a MovieWriter. Nothing when the
// display cannot be reached.
std::unique_ptr<CaptureDevices> makeX11CaptureDevices();

// Waits for every recording that is still being finished (movies flushed and closed). The
// application's quit does this, so a recording stopped on the way out is not cut short.
void finishPendingX11Recordings();

} // namespace solvandra
