/*
 * Tests the colour cube filter, a 3-D lookup table applied by trilinear interpolation. Affine
 * cubes, which interpolation reproduces exactly, check the numbers for every pixel. Other tests
 * check alpha, output formats, null images and incomplete cubes. The cached cubes of every vision
 * simulation are then compared bit for bit with referenceApply, a one-pixel-at-a-time float
 * implementation, on exhaustive and sampled colour images, magnified, translucent and odd-width
 * images, and one large image.
 */
#include "services/ColorCubeFilter.h"

#include "services/VisionService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace solvandra;

namespace {

// A cube of an affine colour map: trilinear interpolation reproduces such a map exactly between
// the grid points, so every pixel can be checked, not only those on the grid.
std::shared_ptr<const ColorCube> affineCube(int n, const std::function<std::array<float, 3>(float, float, float)>& map)
{
    // Entries are stored red-fastest, then green, then blue, four floats (RGB plus an alpha of 1)
    // per grid point, n³ × 4 floats in all.
    auto cube = std::make_shared<ColorCube>();
    cube->dimension = n;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Grid index i sits at i/(n-1), so n must be at least 2 and the corners map 0 and
                // 1 exactly.
                const auto c = map(float(r) / (n - 1), float(g) / (n - 1), float(b) / (n - 1));
                cube->entries.insert(cube->entries.end(), {c[0], c[1], c[2], 1.0f});
            }
    return cube;
}

std::array<float, 3> swapAndInvert(float r, float g, float b) { return {b, 1 - r, 0.5f * g + 0.25f}; }

} // namespace

TEST(ColorCubeFilter, InterpolatesBetweenGridPointsAndKeepsAlpha)
{
    // Grids of 2, 5 and 64 points per side, the smallest a single cell, so that the lookup is
    // checked at several cell sizes.
    for (int n : {2, 5, 64}) {
        SCOPED_TRACE(n);
        const ColorCubeFilter filter(affineCube(n, swapAndInvert));
        QImage image(64, 64, QImage::Format_ARGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgba(x * 4, y * 4, (x * 7 + y * 3) % 256, 255 - y));
        const QImage filtered = filter.apply(image);
        ASSERT_EQ(filtered.format(), QImage::Format_ARGB32);
        int worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb in = image.pixel(x, y);
                const QRgb out = filtered.pixel(x, y);
                const auto expected = swapAndInvert(qRed(in) / 255.0f, qGreen(in) / 255.0f, qBlue(in) / 255.0f);
                // Only the largest per-channel difference from the exact affine result is kept;
                // one step of rounding is allowed.
                worst = std::max({worst, std::abs(qRed(out) - int(std::lround(expected[0] * 255))),
                                  std::abs(qGreen(out) - int(std::lround(expected[1] * 255))),
                                  std::abs(qBlue(out) - int(std::lround(expected[2] * 255)))});
                ASSERT_EQ(qAlpha(out), qAlpha(in));
            }
        EXPECT_LE(worst, 1);
    }
}

TEST(ColorCubeFilter, OpaqueImagesStayOpaqueAndOtherFormatsAreRead)
{
    const ColorCubeFilter filter(affineCube(2, swapAndInvert));
    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(qRgb(255, 0, 0));
    // An RGB32 input stays RGB32; other formats come back as they are checked below.
    const QImage filtered = filter.apply(opaque);
    EXPECT_EQ(filtered.format(), QImage::Format_RGB32);
    EXPECT_EQ(filtered.pixel(1, 1), qRgb(0, 0, 64));

    // A packed 24-bit format, which the filter must convert before it reads pixels.
    QImage packed(2, 2, QImage::Format_RGB888);
    packed.fill(QColor(255, 0, 0));
    EXPECT_EQ(filter.apply(packed).pixel(0, 0), qRgb(0, 0, 64));

    EXPECT_TRUE(filter.apply(QImage()).isNull());
    // The dimension claims 64 points per side, but there are only 10 floats instead of 64³ × 4, so
    // apply returns the input image unchanged.
    const ColorCubeFilter broken(std::make_shared<ColorCube>(ColorCube{64, std::vector<float>(10)}));
    EXPECT_EQ(broken.apply(opaque), opaque); // a cube that is not whole changes nothing
}

namespace {

// The filter as first written, one pixel at a time in plain float arithmetic: the oracle that
// the fast filter must match bit for bit.
QImage referenceApply(const ColorCube& cube, const QImage& image)
{
    const int n = cube.dimension;
    // Only RGB32 keeps its format and gets an alpha of 255; any other format is converted to
    // ARGB32, whose alpha is carried through.
    const bool opaque = image.format() == QImage::Format_RGB32;
    const QImage source = opaque ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), source.format());
    struct Step {
        int lower;
        float fraction;
    };
    // One entry per byte value: the lower grid index and the fraction towards the next point,
    // computed once instead of per pixel.
    std::array<Step, 256> steps;
    for (int v = 0; v < 256; ++v) {
        // For n = 2, byte 128 gives position 0.50196, lower 0 and fraction 0.50196.
        const float position = float(v) * float(n - 1) / 255.0f;
        // Clamping to n-2 keeps lower+1 inside the grid; byte 255 gets lower n-2 and fraction 1,
        // so it still reaches the last grid point.
        const int lower = std::min(int(position), n - 2);
        steps[size_t(v)] = {lower, position - float(lower)};
    }
    using Lanes = float __attribute__((vector_size(16)));
    const auto load = [](const float* entry) {
        Lanes lanes;
        // memcpy avoids any alignment requirement on the entries of the vector.
        std::memcpy(&lanes, entry, sizeof lanes);
        return lanes;
    };
    const auto lerp = [](Lanes from, Lanes to, float fraction) { return from + (to - from) * fraction; };
    // Truncation after adding a half, as first written: the bytes the filter must keep giving.
    const auto toByte = [](float value) {
        // Negative values truncate towards zero before the clamp, so anything below about -0.5/255
        // becomes 0 and anything above 1 becomes 255.
        return std::clamp(int(value * 255.0f + 0.5f), 0, 255); // NOLINT(bugprone-incorrect-roundings)
    };
    // One green step skips n entries of four floats, one blue step n×n entries.
    const size_t greenStride = size_t(n) * 4;
    const size_t blueStride = size_t(n) * n * 4;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            const Step& r = steps[size_t(qRed(pixel))];
            const Step& g = steps[size_t(qGreen(pixel))];
            const Step& b = steps[size_t(qBlue(pixel))];
            // c000 is the cell corner below the pixel in all three channels, and c001 the same
            // corner one blue plane higher.
            const float* c000 =
                cube.entries.data() + size_t(r.lower) * 4 + g.lower * greenStride + b.lower * blueStride;
            const float* c001 = c000 + blueStride;
            // Red is interpolated first, along the four edges of the cell, then green, then blue;
            // a different order would give other float roundings and so other bytes.
            const Lanes x00 = lerp(load(c000), load(c000 + 4), r.fraction);
            const Lanes x10 = lerp(load(c000 + greenStride), load(c000 + greenStride + 4), r.fraction);
            const Lanes x01 = lerp(load(c001), load(c001 + 4), r.fraction);
            const Lanes x11 = lerp(load(c001 + greenStride), load(c001 + greenStride + 4), r.fraction);
            const Lanes mapped = lerp(lerp(x00, x10, g.fraction), lerp(x01, x11, g.fraction), b.fraction);
            out[x] = qRgba(toByte(mapped[0]), toByte(mapped[1]), toByte(mapped[2]), opaque ? 255 : qAlpha(pixel));
        }
    }
    return result;
}

// Every colour whose components are multiples of `step`, as one image.
QImage everyColour(int step)
{
    // step 1 gives 256 levels, step 3 gives (255+3)/3 = 86 levels, 0 to 255; the min below caps
    // the top level for steps that do not divide 255.
    const int levels = (255 + step) / step;
    // Each row is one blue level, made of levels runs of levels pixels; with step 1 this is 65536
    // × 256, every one of the 2²⁴ colours.
    QImage image(levels * levels, levels, QImage::Format_RGB32);
    for (int b = 0; b < levels; ++b)
        for (int g = 0; g < levels; ++g)
            for (int r = 0; r < levels; ++r)
                image.setPixel(g * levels + r, b,
                               qRgb(std::min(255, r * step), std::min(255, g * step), std::min(255, b * step)));
    return image;
}

} // namespace

TEST(ColorCubeFilter, EverySimulationGivesExactlyTheResultsOfTheReferenceFilter)
{
    // All 16.7 million colours for two simulations, every third level of each for the others.
    for (VisionSimulationType type : allCases<VisionSimulationType>()) {
        if (type == VisionSimulationType::normal)
            continue;
        SCOPED_TRACE(rawValue(type));
        const auto cube = VisionService::cachedCube(type);
        // Only these two simulations go through every colour, to keep the run time down; the rest
        // use every third level.
        const bool everything = type == VisionSimulationType::tritanopia || type == VisionSimulationType::protanomaly;
        const QImage colours = everything ? everyColour(1) : everyColour(3);
        const QImage filtered = ColorCubeFilter(cube).apply(colours);
        const QImage expected = referenceApply(*cube, colours);
        ASSERT_EQ(filtered.format(), expected.format());
        ASSERT_EQ(filtered.size(), expected.size());
        int differing = 0;
        // Both formats use four bytes per pixel, so each row is compared byte for byte and the
        // test counts the rows that differ.
        for (int y = 0; y < expected.height(); ++y)
            differing +=
                std::memcmp(filtered.constScanLine(y), expected.constScanLine(y), size_t(expected.width()) * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows differing from the reference";
    }
}

TEST(ColorCubeFilter, MagnifiedTranslucentAndLargeImagesMatchTheReferenceToo)
{
    const auto cube = VisionService::cachedCube(VisionSimulationType::dueteranomaly);
    const ColorCubeFilter filter(cube);
    // A capture magnified four times (runs of equal pixels and equal rows), an odd width, alpha.
    QImage captured(101, 75, QImage::Format_ARGB32);
    for (int y = 0; y < captured.height(); ++y)
        for (int x = 0; x < captured.width(); ++x)
            captured.setPixel(x, y, qRgba((x * 37) % 256, (y * 91) % 256, (x * y) % 256, (x + y) % 3 ? 255 : 128));
    // Fast scaling by four repeats each pixel four times across and each row four times down.
    const QImage magnified = captured.scaled(404, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(filter.apply(magnified), referenceApply(*cube, magnified));
    // The same image made opaque takes the RGB32 path, where the output alpha is forced to 255.
    EXPECT_EQ(filter.apply(captured.convertToFormat(QImage::Format_RGB32)),
              referenceApply(*cube, captured.convertToFormat(QImage::Format_RGB32)));
    // Large enough to be filtered in bands on several threads.
    QImage large(1021, 777, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x * 255 / 1021, y * 255 / 777, (x * 7 + y * 13) % 256));
    EXPECT_EQ(filter.apply(large), referenceApply(*cube, large));
}

TEST(ColorCubeFilter, TranslucentRowsOfSeveralWidthsMatchTheReference)
{
    // Every pixel differs from its neighbours and from the pixel above, so none takes another's
    // result, and its alpha goes through with it.
    const auto cube = VisionService::cachedCube(VisionSimulationType::protanopia);
    const ColorCubeFilter filter(cube);
    // Widths of 1, odd widths, and widths on either side of 16 and 32, so rows ending in every
    // position are covered.
    for (int width : {1, 15, 16, 17, 31, 32, 47, 50}) {
        SCOPED_TRACE(width);
        QImage image(width, 3, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(
                    x, y,
                    qRgba((x * 53 + y * 7) % 256, (x * 101 + 40) % 256, (x * 29 + y * 83) % 256, (x * 37 + y) % 256));
        // Three rows, so that each row also differs from the one above it.
        EXPECT_EQ(filter.apply(image), referenceApply(*cube, image));
    }
}
