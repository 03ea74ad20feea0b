#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace solvandra {

// A display's area of the root window, in pixels.
struct X11DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QString name; // the RandR output's
};

// The RandR output that shows the screen of this name: the output of that name, or the one output
// whose area is exactly the RandR monitor of that name. Nothing without such an output or display.
std::optional<std::uint32_t> x11DisplayID(const QString& screenName);

// What the output shows now; nothing when it is unknown, off or the display is gone.
std::optional<X11DisplayArea> x11DisplayArea(std::uint32_t displayID);

// The output whose picture holds the screen of this name, and the screen's area of the root
// window: the screen's own output, or the first output (the monitor's own ones first) that shows
// all of a RandR monitor of that name, as with a monitor set up on a part of an output or
// without an output. Nothing when no single output shows all of it.
struct X11DisplayPlacement {
    std::uint32_t displayID = 0;
    X11DisplayArea display; // the output's area
    X11DisplayArea screen; // the screen's area, inside the output's
};
std::optional<X11DisplayPlacement> x11DisplayPlacement(const QString& screenName);

} // namespace solvandra
