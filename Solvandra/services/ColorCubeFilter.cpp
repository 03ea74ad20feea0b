#include "services/ColorCubeFilter.h"

#include <algorithm>
#include <array>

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
            const float* c100 = c000 + 4;
            const float* c010 = c000 + greenStride;
            const float* c110 = c010 + 4;
            const float* c001 = c000 + blueStride;
            const float* c101 = c001 + 4;
            const float* c011 = c001 + greenStride;
            const float* c111 = c011 + 4;
            float mapped[3];
            for (int c = 0; c < 3; ++c) {
                const float x00 = c000[c] + (c100[c] - c000[c]) * r.fraction;
                const float x10 = c010[c] + (c110[c] - c010[c]) * r.fraction;
                const float x01 = c001[c] + (c101[c] - c001[c]) * r.fraction;
                const float x11 = c011[c] + (c111[c] - c011[c]) * r.fraction;
                const float y0 = x00 + (x10 - x00) * g.fraction;
                const float y1 = x01 + (x11 - x01) * g.fraction;
                mapped[c] = y0 + (y1 - y0) * b.fraction;
            }
            out[x] = qRgba(toByte(mapped[0]), toByte(mapped[1]), toByte(mapped[2]), opaque ? 255 : qAlpha(pixel));
        }
    }
    return result;
}

} // namespace solvandra
