#pragma once

#include "base/RawValue.h"

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

// Which of the Lens's attached windows are shown: neither, the information window, the palette
// window, or both. The raw values are stored in "lens.overlayType".
enum class OverlayType { none, info, color, all };

template <> struct RawValues<OverlayType> {
    static constexpr std::array<std::pair<OverlayType, std::string_view>, 4> table{{
        {OverlayType::none, "none"},
        {OverlayType::info, "info"},
        {OverlayType::color, "color"},
        {OverlayType::all, "all"},
    }};
};

} // namespace solvandra
