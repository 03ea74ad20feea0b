#pragma once

#include "base/Geometry.h"
#include "platform/WindowCapture.h"

#include <cstdint>

namespace solvandra {

// One screen-capture request.
struct CaptureConfig {
    Point center; // the point to capture around, in screen coordinates
    Size size; // the size, in points, of the view that shows the magnified image
    std::int64_t zoom = 1; // a whole number of at least 1
    bool asPoints = true; // carried along; the capture does not look at it
    Point pixelOffset; // shift of the drawn image in captured pixels; only when screenScale > 1
    double screenScale = 1; // enlargement of the drawn image beyond size x zoom
    std::uint32_t windowId = 0; // the window below which the screen is captured
    std::uint32_t windowOptions = WindowListOption::onScreenBelowWindow;
    std::uint32_t imageOptions = WindowImageOption::shouldBeOpaque | WindowImageOption::bestResolution;

    bool operator==(const CaptureConfig&) const = default;
};

} // namespace solvandra
