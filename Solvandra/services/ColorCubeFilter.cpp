#include "services/ColorCubeFilter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace solvandra {

namespace {

// Where an 8-bit value falls between two cube entries along one axis.
struct AxisStep {
    int lower = 0;
    float fraction = 0;
};

std::array<AxisStep, 256> axisSteps(int dimension)
{
    std::array<AxisStep, 256> steps;
    for (int v = 0; v < 256; ++v) {
        const float position = float(v) * float(dimension - 1) / 255.0f;
        const int lower = std::min(int(position), dimension - 2);
        steps[v] = {lower, position - float(lower)};
    }
    return steps;
}

// Four floats as one SIMD value (GCC and Clang vector extension).
using Lanes = float __attribute__((vector_size(16)));

Lanes load(const float* entry)
{
    Lanes lanes;
    std::memcpy(&lanes, entry, sizeof lanes);
    return lanes;
}

Lanes lerp(Lanes from, Lanes to, float fraction) { return from + (to - from) * fraction; }

int toByte(float value) { return std::clamp(int(value * 255.0f + 0.5f), 0, 255); }

} // namespace

QImage ColorCubeFilter::apply(const QImage& image) const
{
    const int n = cube_ ? cube_->dimension : 0;
    if (image.isNull() || n < 2 || cube_->entries.size() != size_t(n) * n * n * 4)
        return image;

    const bool opaque = image.format() == QImage::Format_RGB32;
    const QImage source = opaque ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), source.format());
    if (result.isNull())
        return image;
    result.setDevicePixelRatio(image.devicePixelRatio());

    const std::array<AxisStep, 256> steps = axisSteps(n);
    const float* entries = cube_->entries.data();
    const size_t greenStride = size_t(n) * 4;
    const size_t blueStride = size_t(n) * n * 4;

    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            const AxisStep& r = steps[qRed(pixel)];
            const AxisStep& g = steps[qGreen(pixel)];
            const AxisStep& b = steps[qBlue(pixel)];
            const float* c000 = entries + size_t(r.lower) * 4 + g.lower * greenStride + b.lower * blueStride;
            const float* c001 = c000 + blueStride;
            // All four channels of an entry at once; the alpha lane comes along unused.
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

} // namespace solvandra
