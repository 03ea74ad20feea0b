#pragma once

#include "base/Geometry.h"
#include "platform/Screens.h"
#include "platform/WindowHandle.h"

#include <optional>

class QWidget;

namespace solvandra {

// What the Frame's store does with its frame window beyond any tool window's handle: the store
// holds the window weakly through this, the frame window implements it, and the store's tests
// give a fake.
class FrameWindowHandle : public virtual WindowHandle {
public:
    // The frame in screen points (y up). While an animated change runs: where it ends.
    virtual Rect windowFrame() const = 0;
    // Moves and resizes the window and redraws it, gliding there when animated.
    virtual void setWindowFrame(const Rect& frame, bool animated) = 0;

    // The width : height ratio the user's resizing keeps, or none for free resizing (by whole
    // points).
    virtual std::optional<Size> aspectRatio() const = 0;
    virtual void setAspectRatio(std::optional<Size> ratio) = 0;

    // The screen the window is on; none when it is on no screen.
    virtual std::optional<ScreenInfo> screen() const = 0;
    // The window that panels and sheets of the Frame belong to.
    virtual QWidget* panelOwner() = 0;

    // Locked while a recording runs: the window keeps its place and size (the user's drags and
    // the Frame's own changes alike) and clicks pass through it. Unlocking gives all that back.
    virtual void setLocked(bool locked) = 0;
    virtual bool isLocked() const = 0;
};

} // namespace solvandra
