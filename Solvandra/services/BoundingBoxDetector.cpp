/*
 * Measures how far the background colour reaches into a dragged rectangle, either with two OpenCL
 * kernels or with EdgeReference on the CPU. detectBoundingBox converts the rectangle to capture
 * coordinates, detect captures the screen under the window, insets reduces the per-row and
 * per-column insets to their smallest values, and box turns those into the content rectangle.
 * shared() serves a CPU detector until GpuContext::shared() first returns a context, then a GPU
 * detector from then on. runKernels checks every value the device returns before anything uses it.
 */
#include "services/BoundingBoxDetector.h"

#include "platform/WindowCapture.h"
#include "services/ScreenService.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace solvandra {

namespace {

// The kernels' float pairs as whole insets of a line of that length; none for anything else.
std::optional<std::vector<LineInsets>> checkedInsets(const std::vector<std::array<float, 2>>& raw, int length)
{
    std::vector<LineInsets> result;
    result.reserve(raw.size());
    for (const auto& [leading, trailing] : raw) {
        for (float v : {leading, trailing}) {
            // Each value must be a finite whole number from -1 to length - 1. For a line of 100
            // pixels, 99 passes while 99.5 or 100 fails. One bad value rejects the whole pass.
            if (!std::isfinite(v) || v < -1 || v > length - 1 || v != std::trunc(v))
                return std::nullopt;
        }
        result.push_back({static_cast<int>(leading), static_cast<int>(trailing)});
    }
    return result;
}

// The smallest inset at each end over every line; none without lines.
std::optional<std::pair<double, double>> minima(const std::vector<LineInsets>& lines)
{
    // Starting from the first line's values needs no sentinel. A pass with no lines gives none,
    // and insets then gives none too.
    if (lines.empty())
        return std::nullopt;
    int leading = lines.front().leading;
    int trailing = lines.front().trailing;
    for (const LineInsets& line : lines) {
        leading = std::min(leading, line.leading);
        trailing = std::min(trailing, line.trailing);
    }
    return std::pair<double, double>(leading, trailing);
}

} // namespace

BoundingBoxDetector& BoundingBoxDetector::shared()
{
    // The CPU reference until the machine's GPU, if it has one, is ready.
    static BoundingBoxDetector* const reference = new BoundingBoxDetector(nullptr);
    static BoundingBoxDetector* onDevice = nullptr;
    // Retried on every call until a context appears. Once set, onDevice is returned from then on
    // and never re-examined.
    if (!onDevice) {
        if (const GpuContext* gpu = GpuContext::shared())
            onDevice = new BoundingBoxDetector(gpu);
    }
    return onDevice ? *onDevice : *reference;
}

BoundingBoxDetector::BoundingBoxDetector(const GpuContext* gpu) : gpu_(gpu)
{
    if (!gpu_)
        return;
    horizontalInsetsFn_ = gpu_->kernel("horizontalInsets");
    verticalInsetsFn_ = gpu_->kernel("verticalInsets");
    // Missing either kernel drops both, so isReady is false and both passes come from the CPU
    // reference rather than one from each side.
    if (!horizontalInsetsFn_ || !verticalInsetsFn_) {
        horizontalInsetsFn_ = {};
        verticalInsetsFn_ = {};
    }
}

std::optional<BoundingBoxInfo> BoundingBoxDetector::detectBoundingBox(std::uint32_t windowId, const Rect& windowFrame,
                                                                      const Rect& dragged,
                                                                      std::uint32_t threshold) const
{
    const Rect window = windowFrame.integral();
    const Rect r = dragged.integral();
    if (r.isEmpty())
        return std::nullopt;
    // The rectangle's top-left corner in screen points, then in capture coordinates.
    const Point topLeft{window.minX() + r.minX(), window.minY() + window.height() - r.minY()};
    const Point origin = ScreenService::shared().quartzPoint(topLeft);
    const auto found = detect(windowId, Rect(origin, r.size), threshold);
    if (!found)
        return std::nullopt;
    // The box is relative to the window in its own made-whole points. The second rectangle is the
    // window's bounds with the origin at zero.
    return BoundingBoxInfo{box(*found, r), Rect(0, 0, windowFrame.width(), windowFrame.height())};
}

std::optional<EdgeInsets> BoundingBoxDetector::detect(std::uint32_t windowId, const Rect& rect,
                                                      std::uint32_t threshold) const
{
    const ScreenService& screens = ScreenService::shared();
    // The screen under the rectangle's top-left corner gives the pixels per point to read at.
    const auto screen = screens.screen(screens.quartzPoint(rect.origin));
    const QImage image =
        WindowCapture::shared().capture(rect, windowId, screen ? screen->backingScaleFactor : 1,
                                        WindowListOption::onScreenBelowWindow, WindowImageOption::nominalResolution);
    if (image.isNull())
        return std::nullopt;
    return insets(image, threshold);
}

std::optional<EdgeInsets> BoundingBoxDetector::insets(const QImage& image, std::uint32_t threshold) const
{
    std::vector<LineInsets> rows;
    std::vector<LineInsets> columns;
    // Once the kernels are ready, a device failure gives none; the CPU path is not tried.
    if (isReady()) {
        auto results = runKernels(image, threshold);
        if (!results)
            return std::nullopt;
        rows = std::move(results->rows);
        columns = std::move(results->columns);
    } else {
        rows = EdgeReference::insets(image, EdgeAxis::horizontal, threshold);
        columns = EdgeReference::insets(image, EdgeAxis::vertical, threshold);
    }
    const auto horizontal = minima(rows);
    const auto vertical = minima(columns);
    if (!horizontal || !vertical)
        return std::nullopt;
    // Rows give the leading and trailing insets, columns the top and bottom; EdgeInsets takes them
    // as top, leading, bottom, trailing.
    return EdgeInsets{vertical->first, horizontal->first, vertical->second, horizontal->second};
}

std::optional<BoundingBoxDetector::LineResults> BoundingBoxDetector::runKernels(const QImage& image,
                                                                                std::uint32_t threshold) const
{
    if (!isReady())
        return std::nullopt;
    const OpenClLibrary& cl = gpu_->library();
    const auto uploaded = gpu_->upload(image);
    if (!uploaded)
        return std::nullopt;
    // One thread per line: rows follow the image's height, columns its width, and each line gets a
    // pair of floats.
    const size_t rowCount = uploaded->height;
    const size_t columnCount = uploaded->width;
    using RawPair = std::array<float, 2>;
    const ClBuffer rowResults = gpu_->outputBuffer(rowCount * sizeof(RawPair));
    const ClBuffer columnResults = gpu_->outputBuffer(columnCount * sizeof(RawPair));
    if (!rowResults || !columnResults)
        return std::nullopt;

    // bind sets the arguments before 4. Argument 4 is the output buffer and 5 the threshold as a
    // cl_uint. The range is one-dimensional, one work item per line, and the local size is left to
    // the driver.
    auto enqueue = [&](cl_kernel kernel, const ClBuffer& result, size_t threads) {
        const cl_mem output = result.get();
        const cl_uint limit = threshold;
        return uploaded->bind(kernel) && cl.setKernelArg(kernel, 4, sizeof output, &output) == CL_SUCCESS
            && cl.setKernelArg(kernel, 5, sizeof limit, &limit) == CL_SUCCESS
            && cl.enqueueNDRangeKernel(gpu_->queue(), kernel, 1, nullptr, &threads, nullptr, 0, nullptr, nullptr)
            == CL_SUCCESS;
    };
    std::vector<RawPair> rows(rowCount);
    std::vector<RawPair> columns(columnCount);
    // Short-circuits at the first failing step. The reads are non-blocking (CL_FALSE), so rows and
    // columns hold data only after finish.
    const bool enqueued = enqueue(horizontalInsetsFn_.get(), rowResults, rowCount)
        && enqueue(verticalInsetsFn_.get(), columnResults, columnCount)
        && cl.enqueueReadBuffer(gpu_->queue(), rowResults.get(), CL_FALSE, 0, rowCount * sizeof(RawPair), rows.data(),
                                0, nullptr, nullptr)
            == CL_SUCCESS
        && cl.enqueueReadBuffer(gpu_->queue(), columnResults.get(), CL_FALSE, 0, columnCount * sizeof(RawPair),
                                columns.data(), 0, nullptr, nullptr)
            == CL_SUCCESS;
    // Always wait: the reads write into rows and columns, which must outlive them.
    const bool finished = cl.finish(gpu_->queue()) == CL_SUCCESS;
    if (!enqueued || !finished)
        return std::nullopt;
    // Row values are positions within a row, so they are checked against the width; column values
    // are checked against the height.
    auto checkedRows = checkedInsets(rows, static_cast<int>(columnCount));
    auto checkedColumns = checkedInsets(columns, static_cast<int>(rowCount));
    if (!checkedRows || !checkedColumns)
        return std::nullopt;
    return LineResults{std::move(*checkedRows), std::move(*checkedColumns)};
}

Rect BoundingBoxDetector::box(const EdgeInsets& insets, const Rect& dragged)
{
    // An inset is the background run minus one, so the content starts one past it. Dragged x 10
    // and width 100 with leading 4 and trailing 5 give x 15 and width 100 - 4 - 5 - 2 = 89.
    const double x = dragged.minX() + insets.leading + 1;
    const double y = dragged.minY() + insets.top + 1;
    // The minimum of 1 keeps the box non-empty when the insets cover the whole rectangle.
    const double width = std::max(1.0, dragged.width() - insets.leading - insets.trailing - 2);
    const double height = std::max(1.0, dragged.height() - insets.top - insets.bottom - 2);
    return flooredPoint(Rect(x, y, width, height), PixelSnapAxis::both, 1);
}

} // namespace solvandra
