#pragma once

#include "platform/Screens.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace solvandra {

// The display identifier of a screen, the number a screen input is made for: on X11 the screen's
// RandR output. Nothing when the screen has none (no display, a screen that is gone).
std::optional<std::uint32_t> displayID(const ScreenInfo& screen);

// Replaces the lookup (tests); an empty function restores the display's own.
void useDisplayIDLookup(std::function<std::optional<std::uint32_t>(const ScreenInfo&)> lookup);

} // namespace solvandra
