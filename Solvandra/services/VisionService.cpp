/*
 * Simulates colour-vision deficiencies on gamma-encoded components, and bakes each simulation into
 * a colour cube for a filter. Dichromats are modelled by converting the linear colour to
 * tristimulus values and projecting its chromaticity. The projection runs along the line through a
 * confusion point onto a fixed line, and out-of-gamut results are pulled toward grey. The
 * anomalous types blend that result with the original, and the achromatic types use luminance.
 * Cubes are built lazily, one per type, behind a mutex and shared between callers.
 */
#include "services/VisionService.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace solvandra {

namespace {

using Components = VisionService::Components;

// A confusion point (cpu, cpv) in CIE xy, and the line (slope am, intercept ayi) that the
// simulated colours are projected onto.
struct Dichromacy {
    float cpu;
    float cpv;
    float am;
    float ayi;
};

constexpr Dichromacy protan{0.7465f, 0.2535f, 1.273463f, -0.073894f};
constexpr Dichromacy deutan{1.4f, -0.4f, 0.968437f, 0.003331f};
constexpr Dichromacy tritan{0.1748f, 0.0f, 0.062921f, 0.292119f};

constexpr float decodingGamma = 2.2f;
constexpr float encodingGamma = 0.45454544f; // the float nearest 1 / 2.2
constexpr float blendWeight = 1.75f;
constexpr float blendDivisor = 2.75f;

bool finite(float value) { return std::isfinite(value); }

// Clamps to 0..1 before the power, so negative or over-range values never reach pow.
float encode(float value)
{
    if (value <= 0)
        return 0;
    if (value >= 1)
        return 1;
    return std::pow(value, encodingGamma);
}

float luminance(const Components& c) { return 0.212656f * c[0] + 0.715158f * c[1] + 0.072186f * c[2]; }

// The dichromatic simulation, or none when the arithmetic breaks down: a colour whose
// chromaticity lies exactly on the confusion point's vertical (u = cpu, as for some blues with
// the tritan point) or whose confusion line runs parallel to the projection line divides by zero.
// `linear` is the colour decoded by the 2.2 gamma.
std::optional<Components> simulateDichromat(const Components& linear, const Dichromacy& d)
{
    const float r = linear[0];
    const float g = linear[1];
    const float b = linear[2];

    const float x = 0.430574f * r + 0.341550f * g + 0.178325f * b;
    const float y = 0.222015f * r + 0.706655f * g + 0.071330f * b;
    const float z = 0.020183f * r + 0.129553f * g + 0.939180f * b;

    const float sum = x + y + z;
    float u = 0;
    float v = 0;
    // Black has no chromaticity, so it keeps u and v at 0 instead of dividing by zero.
    if (sum != 0) {
        u = x / sum;
        v = y / sum;
    }

    // m and k describe the line from the confusion point through the colour's chromaticity; (du,
    // dv) is where that line meets the projection line.
    const float m = (v - d.cpv) / (u - d.cpu);
    const float k = v - u * m;
    const float du = (d.ayi - k) / (m - d.am);
    const float dv = m * du + k;
    if (!finite(m) || !finite(k) || !finite(du) || !finite(dv))
        return std::nullopt;

    float sx = 0;
    float sz = 0;
    if (dv != 0) {
        // The projected chromaticity is scaled back to tristimulus values with the original y,
        // which keeps luminance unchanged.
        sx = du * y / dv;
        sz = (1 - (du + dv)) * y / dv;
    }
    // nx and nz give the neutral grey at the same y, which the gamut adjustment moves toward.
    const float nx = 0.312713f * y / 0.329016f;
    const float nz = 0.358271f * y / 0.329016f;
    const float dx = nx - sx;
    const float dz = nz - sz;

    Components simulated{3.063218f * sx - 1.393325f * y - 0.475802f * sz,
                         -0.969243f * sx + 1.875966f * y + 0.041555f * sz,
                         0.067871f * sx - 0.228834f * y + 1.069251f * sz};
    const Components difference{3.063218f * dx - 0.475802f * dz, -0.969243f * dx + 0.041555f * dz,
                                0.067871f * dx + 1.069251f * dz};

    // Move an out-of-gamut colour toward the neutral grey of the same luminance until it is inside.
    float adjust = 0;
    for (int i = 0; i < 3; ++i) {
        float a = 0;
        if (difference[i] != 0)
            a = ((simulated[i] < 0 ? 0.0f : 1.0f) - simulated[i]) / difference[i];
        if (a < 0 || a > 1)
            a = 0;
        adjust = std::max(adjust, a);
    }
    Components result;
    for (int i = 0; i < 3; ++i) {
        const float value = simulated[i] + adjust * difference[i];
        if (!finite(value))
            return std::nullopt;
        result[i] = encode(value);
    }
    return result;
}

Components anomalous(const Components& c, const Components& linear, const Dichromacy& d)
{
    const auto s = simulateDichromat(linear, d);
    if (!s)
        return c;
    // Weights the dichromat result 1.75 against the original's 1 and divides by their sum, 2.75. A
    // failed simulation returns the colour unchanged.
    return {(blendWeight * (*s)[0] + c[0]) / blendDivisor, (blendWeight * (*s)[1] + c[1]) / blendDivisor,
            (blendWeight * (*s)[2] + c[2]) / blendDivisor};
}

Components dichromat(const Components& c, const Components& linear, const Dichromacy& d)
{
    return simulateDichromat(linear, d).value_or(c);
}

Components decode(const Components& c)
{
    return {std::pow(c[0], decodingGamma), std::pow(c[1], decodingGamma), std::pow(c[2], decodingGamma)};
}

// The simulation of c, with c already decoded (the cube decodes its 64 grid values once).
Components simulateDecoded(const Components& c, const Components& linear, VisionSimulationType type)
{
    switch (type) {
    case VisionSimulationType::normal:
        return c;
    case VisionSimulationType::achromatopsia: {
        // Luminance here is taken from the encoded components, because the achromatic types
        // receive no decoded copy.
        const float l = luminance(c);
        return {l, l, l};
    }
    case VisionSimulationType::achromatomaly: {
        const float l = luminance(c);
        return {(c[0] + blendWeight * l) / blendDivisor, (c[1] + blendWeight * l) / blendDivisor,
                (c[2] + blendWeight * l) / blendDivisor};
    }
    case VisionSimulationType::protanopia:
        return dichromat(c, linear, protan);
    case VisionSimulationType::dueteranopia:
        return dichromat(c, linear, deutan);
    case VisionSimulationType::tritanopia:
        return dichromat(c, linear, tritan);
    case VisionSimulationType::protanomaly:
        return anomalous(c, linear, protan);
    case VisionSimulationType::dueteranomaly:
        return anomalous(c, linear, deutan);
    case VisionSimulationType::tritanomaly:
        return anomalous(c, linear, tritan);
    }
    // Reached only for a value outside the enumerators, and returns the colour unchanged.
    return c;
}

bool usesLinearComponents(VisionSimulationType type)
{
    return type != VisionSimulationType::normal && type != VisionSimulationType::achromatopsia
        && type != VisionSimulationType::achromatomaly;
}

} // namespace

VisionService& VisionService::shared()
{
    static VisionService service;
    return service;
}

VisionService::Components VisionService::simulate(Components c, VisionSimulationType type)
{
    // Decoding is skipped for types that never read the linear copy; those types receive zeros
    // instead.
    return simulateDecoded(c, usesLinearComponents(type) ? decode(c) : Components{}, type);
}

std::shared_ptr<const ColorCube> VisionService::makeCubeData(VisionSimulationType type)
{
    constexpr int n = cubeDimension;
    auto cube = std::make_shared<ColorCube>();
    cube->dimension = n;
    // Each entry holds four floats, the fourth being an alpha of 1.
    cube->entries.resize(size_t(n) * n * n * 4);
    std::array<float, n> grid;
    std::array<float, n> linear;
    for (int i = 0; i < n; ++i) {
        // Grid values run from 0 to 1 in steps of 1/63, and each is decoded once instead of once
        // per entry.
        grid[i] = float(i) / 63.0f;
        linear[i] = std::pow(grid[i], decodingGamma);
    }
    float* entry = cube->entries.data();
    // Red varies fastest, then green, then blue.
    for (int bi = 0; bi < n; ++bi) {
        for (int gi = 0; gi < n; ++gi) {
            for (int ri = 0; ri < n; ++ri) {
                const Components c =
                    simulateDecoded({grid[ri], grid[gi], grid[bi]}, {linear[ri], linear[gi], linear[bi]}, type);
                *entry++ = c[0];
                *entry++ = c[1];
                *entry++ = c[2];
                *entry++ = 1.0f;
            }
        }
    }
    return cube;
}

std::shared_ptr<const ColorCube> VisionService::cachedCube(VisionSimulationType type)
{
    static std::mutex mutex;
    // Holds one slot per simulation type, sized by RawValues<VisionSimulationType>::table and
    // indexed by the enumerator's integer value.
    static std::array<std::shared_ptr<const ColorCube>, std::size(RawValues<VisionSimulationType>::table)> cache;
    // The lock covers the build, so concurrent first requests for a type build its cube only once.
    // While a cube is being built, requests for every type wait.
    std::lock_guard lock(mutex);
    auto& cube = cache[size_t(type)];
    if (!cube)
        cube = makeCubeData(type);
    return cube;
}

std::optional<ColorCubeFilter> VisionService::filter(VisionSimulationType type)
{
    // The normal type gets no filter instead of an identity cube.
    if (type == VisionSimulationType::normal)
        return std::nullopt;
    return ColorCubeFilter(cachedCube(type));
}

} // namespace solvandra
