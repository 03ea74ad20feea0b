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

// Where a screen's picture is recorded from: a display, and the screen's lower-left corner on
// that display's picture, in points from the display's lower-left corner. A screen that is a
// display of its own lies at (0, 0) on it; one that is a part of a display's picture (an X11
// monitor without an output of its own) lies where it is shown. Nothing when no display shows
// the whole screen.
struct DisplayPlacement {
    std::uint32_t displayID = 0;
    Point origin;
    bool operator==(const DisplayPlacement&) const = default;
};
std::optional<DisplayPlacement> displayPlacement(const ScreenInfo& screen);

// Replaces the placement lookup (tests); an empty function restores the display's own, which
// also follows a lookup set with useDisplayIDLookup (a screen is then its display's whole picture).
void useDisplayPlacementLookup(std::function<std::optional<DisplayPlacement>(const ScreenInfo&)> lookup);

} // namespace solvandra
