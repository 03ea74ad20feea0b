#pragma once

#include "platform/WindowHandle.h"

namespace solvandra {

// What the Ruler's store asks of its window beyond any tool window's handle: the ruler window
// provides it. The window's frame is always a screen's frame; setFrame() shows it there at once.
class RulerWindowHandle : public virtual WindowHandle {
public:
    // Whether pointer motion reaches the store's mouseMoved().
    virtual void setAcceptsMouseMovedEvents(bool accepts) = 0;
};

} // namespace solvandra
