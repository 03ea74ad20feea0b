#pragma once

#include "platform/PointerSource.h"

#include <memory>

namespace solvandra {

// The X11 pointer: XInput2 raw motion on the root as the trigger, a pointer query for the
// position. Nothing when the display lacks XInput2.
std::unique_ptr<PointerSource> makeX11PointerSource();

} // namespace solvandra
