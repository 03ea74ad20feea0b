#pragma once

#include "platform/PointerSource.h"

#include <memory>

namespace solvandra {

// How the X11 pointer learns of motion: XInput 2.1 raw motion on the root where the server has
// it, otherwise by looking at the pointer every few milliseconds (said once on standard error).
enum class PointerMotion { rawEvents, polling };

// The X11 pointer: motion as above, a pointer query for the position. Nothing when the display
// cannot be reached.
std::unique_ptr<PointerSource> makeX11PointerSource(PointerMotion motion = PointerMotion::rawEvents);

} // namespace solvandra
