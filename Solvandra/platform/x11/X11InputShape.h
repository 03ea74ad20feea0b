#pragma once

#include "platform/InputShape.h"

#include <optional>

namespace solvandra::x11 {

// Input shapes through the X Shape extension (the SK_INPUT kind) on the application's own
// connection. Without an X11 connection or the extension every call answers false.
class X11InputShape final : public InputShape {
public:
    bool takeClicksIn(WId window, const std::vector<QRect>& deviceRects) override;
    bool takeAllClicks(WId window) override;

    // The input shape the server holds for a window now, as rectangles; none without X11.
    static std::optional<std::vector<QRect>> currentRects(WId window);
};

} // namespace solvandra::x11
