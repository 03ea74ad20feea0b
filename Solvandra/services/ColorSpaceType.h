#pragma once

#include "base/RawValue.h"

#include <QString>

namespace solvandra {

// The colour space in which the Lens reads the colour under the pointer.
enum class ColorSpaceType { native, srgb, adobe, generic };

template <> struct RawValues<ColorSpaceType> {
    static constexpr std::array<std::pair<ColorSpaceType, std::string_view>, 4> table{{
        {ColorSpaceType::native, "native"},
        {ColorSpaceType::srgb, "srgb"},
        {ColorSpaceType::adobe, "adobe"},
        {ColorSpaceType::generic, "generic"},
    }};
};

// The name shown to the user. For native it is the description of the profile of the screen under
// the mouse, worked out on every call, or "Native" when that screen has none or no screen is under
// the mouse.
QString description(ColorSpaceType type);

} // namespace solvandra
