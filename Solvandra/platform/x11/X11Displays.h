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

} // namespace solvandra
