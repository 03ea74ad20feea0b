#pragma once

#include "services/Color.h"
#include "services/RGB.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace solvandra {

// Picks at most eight representative colours of a small bitmap by median cut, with three choices
// of its own: a box is cut where the running sum of its widest channel reaches half of the box's
// total, exactly seven rounds are made breadth first (a box that cannot be cut is queued twice, so
// eight boxes remain), and a box stands for its most frequent colour rather than an average.
// Every pixel counts, duplicates included; the caller keeps the bitmap small.
class MedianCutQuantizer {
public:
    // One pixel's colour in four bytes (0x00RRGGBB): the largest bitmap's pixels fit in 120 KB,
    // and a pass over a box touches a sixth of what three wide integers per pixel would.
    struct Pixel {
        std::uint32_t value = 0;

        constexpr Pixel() = default;
        // Components 0 to 255.
        constexpr Pixel(int r, int g, int b)
            : value(std::uint32_t(r & 0xff) << 16 | std::uint32_t(g & 0xff) << 8 | std::uint32_t(b & 0xff))
        {
        }
        constexpr int r() const { return int(value >> 16 & 0xff); }
        constexpr int g() const { return int(value >> 8 & 0xff); }
        constexpr int b() const { return int(value & 0xff); }
        RGB rgb() const { return RGB{r(), g(), b()}; }
        bool operator==(const Pixel&) const = default;
    };

    // A group of pixel colours, one entry per pixel.
    struct Box {
        std::vector<Pixel> colors;
    };
    enum class Side { red, green, blue };

    static constexpr int rounds = 7;

    // Works on the calling thread (a background one) and hands the colours (none to eight,
    // calibrated, opaque) to the completion on a later pass of the main run loop.
    static void quantize(const QImage& bitmap, std::function<void(std::vector<Color>)> completion);

    // The same work, returned at once.
    static std::vector<Color> colors(const QImage& bitmap);
    static std::vector<RGB> representativeColors(std::vector<Pixel> pixels);

    // The steps. Pixels run column by column: x outer, y inner; alpha is ignored.
    static std::vector<Pixel> pixels(const QImage& bitmap);
    // The channel with the widest range; ties go to red, then green. The box holds two colours or more.
    static Side longestSide(const Box& box);
    // Ascending on the channel; colours equal on it keep their order.
    static void sort(Box& box, Side side);
    // The smallest j whose running sum of the channel reaches half the total: the lower part is
    // colours 0 ..< j, the upper part j ..< n (never empty). The box is sorted and holds two or more.
    static std::size_t medianIndex(const Box& box, Side side);
    // The most frequent colour of a non-empty box; of equally frequent ones, the first to reach that count.
    static RGB representativeColor(const Box& box);
};

} // namespace solvandra
