#pragma once

#include "base/RawValue.h"

#include <QString>

namespace solvandra {

// Normal vision and the eight simulated colour-vision deficiencies. The stored spellings
// ("dueteranopia", "dueteranomaly") are kept as they are: settings written with them must read back.
enum class VisionSimulationType {
    normal,
    achromatopsia,
    achromatomaly,
    protanopia,
    dueteranopia,
    tritanopia,
    protanomaly,
    dueteranomaly,
    tritanomaly,
};

template <> struct RawValues<VisionSimulationType> {
    static constexpr std::array<std::pair<VisionSimulationType, std::string_view>, 9> table{{
        {VisionSimulationType::normal, "normal"},
        {VisionSimulationType::achromatopsia, "achromatopsia"},
        {VisionSimulationType::achromatomaly, "achromatomaly"},
        {VisionSimulationType::protanopia, "protanopia"},
        {VisionSimulationType::dueteranopia, "dueteranopia"},
        {VisionSimulationType::tritanopia, "tritanopia"},
        {VisionSimulationType::protanomaly, "protanomaly"},
        {VisionSimulationType::dueteranomaly, "dueteranomaly"},
        {VisionSimulationType::tritanomaly, "tritanomaly"},
    }};
};

// The name shown to the user: "Normal", "Achromatopsia", ..., "Dueteranopia", ...
QString description(VisionSimulationType type);

} // namespace solvandra
