#pragma once

#include "services/ColorCubeFilter.h"
#include "services/VisionSimulationType.h"

#include <array>
#include <memory>
#include <optional>

namespace solvandra {

// How colours look with a colour-vision deficiency: the dichromacies by the confusion-line
// method in CIE XYZ, the anomalous trichromacies as a blend of that with the colour, the
// achromacies from luminance. Everything in single precision.
class VisionService {
public:
    using Components = std::array<float, 3>; // red, green, blue, 0 to 1

    static constexpr int cubeDimension = 64;

    static VisionService& shared();
    virtual ~VisionService() = default;

    // The image filter of a simulation: none for normal vision. Each call makes a new filter;
    // the cube behind it is built the first time a type is asked for and kept for the process.
    virtual std::optional<ColorCubeFilter> filter(VisionSimulationType type);

    // One colour as seen with the deficiency; always three finite components from 0 to 1 for
    // components from 0 to 1.
    static Components simulate(Components color, VisionSimulationType type);

    // The 64 × 64 × 64 cube of a type, built afresh.
    static std::shared_ptr<const ColorCube> makeCubeData(VisionSimulationType type);

    // The cube of a type from the process-wide cache, built there on first use.
    static std::shared_ptr<const ColorCube> cachedCube(VisionSimulationType type);
};

} // namespace solvandra
