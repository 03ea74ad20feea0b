#pragma once

#include "base/Geometry.h"

#include <cstdint>

namespace solvandra {

// What a store may do with one of its tool's windows without knowing the window system. Every
// store holds its windows weakly through this, or through its tool's own extension of it
// (FrameWindowHandle, RulerWindowHandle, CrosshairOverlay); every floating window implements it.
class WindowHandle {
public:
    virtual ~WindowHandle() = default;

    // The number that names the window to screen capture (its native window id).
    virtual std::uint32_t windowNumber() const = 0;
    // The frame in screen points (y up, origin at the primary screen's bottom left).
    virtual Rect frame() const = 0;
    // Moves and resizes the window; display: redraw at once rather than on the next pass.
    virtual void setFrame(const Rect& frame, bool display) = 0;
    // The smallest size the user may give the window.
    virtual Size minSize() const = 0;
    // Whether a drag on a part of the window that no control takes moves the window.
    virtual bool isMovableByWindowBackground() const = 0;
    virtual void setMovableByWindowBackground(bool movable) = 0;
};

} // namespace solvandra
