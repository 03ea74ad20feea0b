#pragma once

#include "base/RawValue.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

// The corner where the golden subdivision starts, in clockwise order.
enum class CornerType { topLeft, topRight, bottomRight, bottomLeft };

template <> struct RawValues<CornerType> {
    static constexpr std::array<std::pair<CornerType, std::string_view>, 4> table{{
        {CornerType::topLeft, "topLeft"},
        {CornerType::topRight, "topRight"},
        {CornerType::bottomRight, "bottomRight"},
        {CornerType::bottomLeft, "bottomLeft"},
    }};
};

// The one-character symbol of a corner: a black triangle filling that corner (◤ ◥ ◢ ◣).
QString symbol(CornerType corner);

} // namespace solvandra
