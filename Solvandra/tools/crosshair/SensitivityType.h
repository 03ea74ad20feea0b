#pragma once

#include "base/RawValue.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace solvandra {

// How faint an edge the Crosshair's detectors still see. Stored by raw value; the case order is
// the cycling order.
enum class SensitivityType { low, medium, high };

template <> struct RawValues<SensitivityType> {
    static constexpr std::array<std::pair<SensitivityType, std::string_view>, 3> table{{
        {SensitivityType::low, "low"},
        {SensitivityType::medium, "medium"},
        {SensitivityType::high, "high"},
    }};
};

// The largest colour difference (on 0-255, in any one channel) still taken for the same colour:
// low 20, medium 6, high 2. A higher sensitivity stops at fainter edges.
std::uint32_t threshold(SensitivityType sensitivity);

// "Low", "Medium", "High".
QString title(SensitivityType sensitivity);

} // namespace solvandra
