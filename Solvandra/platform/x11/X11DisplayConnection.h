#pragma once

#include <functional>
#include <string>

namespace solvandra {

// What the application needs of the windowing system before it starts.
struct DisplayCheck {
    bool usable = false;
    bool viaXWayland = false;
    std::string message; // one line for the user when it isn't usable, or a note when it is
};

// Checks for a reachable X11 display (DISPLAY), noting when it is XWayland under Wayland.
DisplayCheck checkX11Display();

// Runs `saveState` once when the application's connection to the X server breaks (see
// Backend::onDisplayLost). Needs the application object; does nothing on other Qt platforms.
void onDisplayLost(std::function<void()> saveState);

} // namespace solvandra
