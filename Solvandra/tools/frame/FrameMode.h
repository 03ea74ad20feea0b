#pragma once

#include "base/RawValue.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

// What the Frame draws inside its border.
enum class FrameMode { grid, goldenGrid };

template <> struct RawValues<FrameMode> {
    static constexpr std::array<std::pair<FrameMode, std::string_view>, 2> table{{
        {FrameMode::grid, "grid"},
        {FrameMode::goldenGrid, "goldenGrid"},
    }};
};

// "Grid" or "Golden Grid", as the mode pickers, the preset cards and the mode notice show it.
QString title(FrameMode mode);

} // namespace solvandra
