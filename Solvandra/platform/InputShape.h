#pragma once

#include "platform/ClickRegion.h"

#include <QRect>
#include <QWindow>

#include <vector>

namespace solvandra {

// Which clicks a native window takes: X11 has no per-pixel hit testing, so a transparent
// full-screen overlay would block the desktop below it unless its input shape says otherwise.
// Only pointer input is shaped: key presses still reach the window while it has the focus.
//
// Tool windows do not call this port themselves: FloatingWindow::setClickRegion() and
// FloatingWindow::setIgnoresMouseEvents() keep it in step with the window (see there).
class InputShape {
public:
    virtual ~InputShape() = default;
    static InputShape& shared();
    static void setShared(InputShape* shape); // nullptr: the window system's own

    // Takes clicks only inside these rectangles (device pixels from the window's top left);
    // an empty list lets every click through. False when the window system cannot shape input.
    virtual bool takeClicksIn(WId window, const std::vector<QRect>& deviceRects) = 0;
    // Back to the default: the window takes every click on its area.
    virtual bool takeAllClicks(WId window) = 0;

    // Gives a window the region at its scale (device pixels per point).
    bool apply(WId window, const ClickRegion& region, double scale)
    {
        return region.takesAll() ? takeAllClicks(window) : takeClicksIn(window, region.deviceRects(scale));
    }
};

} // namespace solvandra
