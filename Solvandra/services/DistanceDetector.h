#pragma once

#include "base/Geometry.h"
#include "services/DistanceInfo.h"
#include "services/EdgeReference.h"
#include "services/GpuContext.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace solvandra {

// The four run lengths of one measurement, in captured pixels.
struct EdgeDistances {
    int left = 0;
    int right = 0;
    int up = 0;
    int down = 0;
    bool operator==(const EdgeDistances&) const = default;
};

// Measures how far the screen around a point keeps the point's colour: to the left and right
// along its screen-wide row, up and down along its full-height column. The kernels
// "horizontalDistances" and "verticalDistances" do it on the OpenCL device; without one, the CPU
// reference gives the same answers. Every failure gives no result, without a message.
class DistanceDetector {
public:
    // The detector the application measures with: over GpuContext::shared() once that is there
    // (a GPU), the CPU reference before and on a machine without one. Ask for it at every
    // measurement: the first call starts looking for the GPU, a later one may switch to it.
    static DistanceDetector& shared();

    // gpu: the device to run on; nullptr for the CPU reference alone.
    explicit DistanceDetector(const GpuContext* gpu);

    // Whether the device and both kernels are there (otherwise the CPU reference measures).
    bool isReady() const { return gpu_ && horizontalDistancesFn_ && verticalDistancesFn_; }

    // One measurement at location (screen points, y up) on the screen below the window windowId,
    // whose frame is windowFrame (screen points; the overlay covers its screen). The result is in
    // the window's own points, pivot from its top-left corner. None when the point is on no
    // screen, a capture fails, or the point lies outside the captured strips.
    std::optional<DistanceInfo> detect(std::uint32_t windowId, const Rect& windowFrame, std::uint32_t threshold,
                                       Point location) const;

    // The run lengths in captured strips: the pivot at x in row 0 of row, and at y in column 0 of
    // column. The offsets are truncated to whole pixels; a negative, non-finite or too large
    // offset gives none. A run ends before an unknown pixel; an unknown pivot gives none.
    std::optional<EdgeDistances> distances(const QImage& row, double x, const QImage& column, double y,
                                           std::uint32_t threshold) const;

    // Both kernel passes on the device, unchecked: the floats "horizontalDistances" writes for
    // row at xOffset and "verticalDistances" writes for column at yOffset. None when the
    // detector is not ready or the device fails.
    using RawPair = std::array<float, 2>;
    std::optional<std::pair<RawPair, RawPair>> runKernels(const QImage& row, std::uint32_t xOffset,
                                                          const QImage& column, std::uint32_t yOffset,
                                                          std::uint32_t threshold) const;

private:
    const GpuContext* gpu_;
    ClKernel horizontalDistancesFn_;
    ClKernel verticalDistancesFn_;
};

} // namespace solvandra
