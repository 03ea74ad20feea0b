#pragma once

#include "base/Geometry.h"

#include <cstdint>

namespace solvandra {

// What the Crosshair's stores ask of a screen's overlay window, without knowing the window
// class: CrosshairWindow gives it.
class CrosshairOverlay {
public:
    virtual ~CrosshairOverlay() = default;

    // The window's number, the one captures leave out with everything above it.
    virtual std::uint32_t windowNumber() const = 0;
    // Its frame in screen points (y up): always its screen's frame.
    virtual Rect frame() const = 0;
    // Whether clicks pass through the window (keys still reach it).
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
};

} // namespace solvandra
