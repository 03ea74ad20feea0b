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

// Runs `saveState` once when the application's connection to the X server breaks (the server
// went away: log-out, a crashed server), before the windowing system ends the process, which it
// does at once, without the application's quit sequence. Needs the application object; does
// nothing on other windowing systems. Install it once start-up has finished.
void onDisplayLost(std::function<void()> saveState);

} // namespace solvandra
