#pragma once

#include "platform/WindowCapture.h"

#include <memory>

namespace solvandra {

// The X11 capture back end (Composite and Render), or nothing when the display lacks them.
std::unique_ptr<WindowCapture> makeX11WindowCapture();

} // namespace solvandra
