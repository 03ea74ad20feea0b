#pragma once

#include "base/Geometry.h"
#include "services/BoundingBoxInfo.h"
#include "services/EdgeReference.h"
#include "services/GpuContext.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace solvandra {

// How far a captured rectangle's edge colour reaches in from each side, in captured pixels,
// minus one: the smallest inset of any row (leading, trailing) or column (top, bottom).
struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// Shrinks a dragged rectangle to the bounds of the content inside it. The colour of the captured
// rectangle's top-left pixel is the background; the kernels "horizontalInsets" (one thread per
// row) and "verticalInsets" (one per column) find how far it reaches in, on the OpenCL device, or
// the CPU reference does without one. Every failure gives no result, without a message.
class BoundingBoxDetector {
public:
    // The detector the application measures with: over GpuContext::shared() once that is there
    // (a GPU), the CPU reference before and on a machine without one. Ask for it at every
    // measurement: the first call starts looking for the GPU, a later one may switch to it.
    static BoundingBoxDetector& shared();

    // gpu: the device to run on; nullptr for the CPU reference alone.
    explicit BoundingBoxDetector(const GpuContext* gpu);

    // Whether the device and both kernels are there (otherwise the CPU reference measures).
    bool isReady() const { return gpu_ && horizontalInsetsFn_ && verticalInsetsFn_; }

    // The content box of a rectangle dragged in the overlay window windowId, whose frame is
    // windowFrame (screen points, y up); dragged is in the window's own points (origin top left,
    // y down) and is first made whole. The box is in the window's points too.
    std::optional<BoundingBoxInfo> detectBoundingBox(std::uint32_t windowId, const Rect& windowFrame,
                                                     const Rect& dragged, std::uint32_t threshold) const;

    // The insets of the screen below the window windowId in rect (capture coordinates: y down
    // from the primary screen's top), captured at one pixel per point.
    std::optional<EdgeInsets> detect(std::uint32_t windowId, const Rect& rect, std::uint32_t threshold) const;

    // The insets of a captured image.
    std::optional<EdgeInsets> insets(const QImage& image, std::uint32_t threshold) const;

    // Both kernel passes on the device, as they write them: one entry per row and one per column.
    // None when the detector is not ready, the image is empty, the device fails or a value is not
    // a whole number that fits in its line.
    struct LineResults {
        std::vector<LineInsets> rows;
        std::vector<LineInsets> columns;
    };
    std::optional<LineResults> runKernels(const QImage& image, std::uint32_t threshold) const;

    // The content box for the insets of the whole dragged rectangle (view coordinates): the
    // rectangle less the insets, at least 1 x 1, its origin floored.
    static Rect box(const EdgeInsets& insets, const Rect& dragged);

private:
    const GpuContext* gpu_;
    ClKernel horizontalInsetsFn_;
    ClKernel verticalInsetsFn_;
};

} // namespace solvandra
