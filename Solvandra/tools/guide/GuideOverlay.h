#pragma once

#include "base/Geometry.h"

#include <cstdint>

namespace solvandra {

// What the guide stores read of a screen's guide window, without knowing the window class:
// GuideGroupWindow gives it.
class GuideOverlay {
public:
    virtual ~GuideOverlay() = default;

    // Its frame in screen points (y up): its screen's frame. Guide offsets count from its top left.
    virtual Rect frame() const = 0;
    // The window's number; snapping measures the screen below it.
    virtual std::uint32_t windowNumber() const = 0;
};

} // namespace solvandra
