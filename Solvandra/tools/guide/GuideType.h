#pragma once

#include "base/RawValue.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

// The orientation of a guide. A vertical guide stands at an x measured from the left edge of its
// screen's window, a horizontal one at a y measured down from the window's top edge.
enum class GuideType { vertical, horizontal };

template <> struct RawValues<GuideType> {
    static constexpr std::array<std::pair<GuideType, std::string_view>, 2> table{{
        {GuideType::vertical, "vertical"},
        {GuideType::horizontal, "horizontal"},
    }};
};

// "Vertical" or "Horizontal".
QString displayName(GuideType type);

} // namespace solvandra
