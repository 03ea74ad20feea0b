#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace solvandra {

// The direction a detector walks through a captured image: along rows or along columns.
enum class EdgeAxis { horizontal, vertical };

// The pixels before a pivot (to its left, or above it) and after it (right, or below) that still
// have the pivot's colour; the pivot itself is in neither count.
struct RunLengths {
    int before = 0;
    int after = 0;
    bool operator==(const RunLengths&) const = default;
};

// How far the reference colour reaches in from the two ends of one row or column, minus one:
// -1 when the first pixel already differs; length - 1 at both ends for a line without content.
struct LineInsets {
    int leading = 0; // from the left end, or the top
    int trailing = 0; // from the right end, or the bottom
    bool operator==(const LineInsets&) const = default;
};

// The edge detection of the GPU kernels, done on the CPU: where there is no OpenCL device, and as
// the oracle the kernels are checked against. Written on its own, not from the kernel source.
// Colours are alike when no channel of red, green and blue differs by more than the threshold.
class EdgeReference {
public:
    // max(|dr|, |dg|, |db|) on 0-255.
    static int difference(QRgb a, QRgb b);

    // The run around the pixel at offset along a strip: along row 0 (horizontal) or column 0
    // (vertical). None when the offset lies outside the strip.
    static std::optional<RunLengths> runLengths(const QImage& strip, EdgeAxis axis, std::uint32_t offset,
                                                std::uint32_t threshold);

    // One entry per row (horizontal) or per column (vertical), against the colour of pixel (0, 0).
    // Empty for an empty image.
    static std::vector<LineInsets> insets(const QImage& image, EdgeAxis axis, std::uint32_t threshold);
};

} // namespace solvandra
