#pragma once

#include "platform/WindowHandle.h"

namespace solvandra {

// What the Crosshair's stores ask of a screen's overlay window beyond any tool window's handle:
// CrosshairWindow gives it. Its frame is always its screen's frame.
class CrosshairOverlay : public virtual WindowHandle {
public:
    // Whether clicks pass through the window (keys still reach it).
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
};

} // namespace solvandra
