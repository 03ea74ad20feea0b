#include "services/ColorCubeFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace solvandra;

namespace {

// A cube of an affine colour map: trilinear interpolation reproduces such a map exactly between
// the grid points, so every pixel can be checked, not only those on the grid.
std::shared_ptr<const ColorCube> affineCube(int n, const std::function<std::array<float, 3>(float, float, float)>& map)
{
    auto cube = std::make_shared<ColorCube>();
    cube->dimension = n;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const auto c = map(float(r) / (n - 1), float(g) / (n - 1), float(b) / (n - 1));
                cube->entries.insert(cube->entries.end(), {c[0], c[1], c[2], 1.0f});
            }
    return cube;
}

std::array<float, 3> swapAndInvert(float r, float g, float b) { return {b, 1 - r, 0.5f * g + 0.25f}; }

} // namespace

TEST(ColorCubeFilter, InterpolatesBetweenGridPointsAndKeepsAlpha)
{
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
    const QImage filtered = filter.apply(opaque);
    EXPECT_EQ(filtered.format(), QImage::Format_RGB32);
    EXPECT_EQ(filtered.pixel(1, 1), qRgb(0, 0, 64));

    QImage packed(2, 2, QImage::Format_RGB888);
    packed.fill(QColor(255, 0, 0));
    EXPECT_EQ(filter.apply(packed).pixel(0, 0), qRgb(0, 0, 64));

    EXPECT_TRUE(filter.apply(QImage()).isNull());
    const ColorCubeFilter broken(std::make_shared<ColorCube>(ColorCube{64, std::vector<float>(10)}));
    EXPECT_EQ(broken.apply(opaque), opaque); // a cube that is not whole changes nothing
}
