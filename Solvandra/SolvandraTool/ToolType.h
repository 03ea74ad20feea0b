#pragma once

#include "base/RawValue.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace solvandra {

// The six inspection tools. The case order is the order every list of tools follows; the raw
// values are stored in settings and must never change.
enum class ToolType : std::uint8_t { lens, ruler, frame, guide, monocle, crosshair };

template <> struct RawValues<ToolType> {
    static constexpr std::array<std::pair<ToolType, std::string_view>, 6> table{{
        {ToolType::lens, "lens"},
        {ToolType::ruler, "ruler"},
        {ToolType::frame, "frame"},
        {ToolType::guide, "guide"},
        {ToolType::monocle, "monocle"},
        {ToolType::crosshair, "crosshair"},
    }};
};

} // namespace solvandra
