#include "services/DistanceDetector.h"

#include "platform/WindowCapture.h"
#include "services/ScreenService.h"

#include <cmath>

namespace solvandra {

namespace {

// The parameter block of the distance kernels: 8 bytes, as the kernel source declares it.
struct InputParams {
    cl_uint offset;
    cl_uint threshold;
};
static_assert(sizeof(InputParams) == 8);

// The pivot's index in a strip of that many pixels; none unless it lies inside.
std::optional<std::uint32_t> stripOffset(double offset, int length)
{
    if (!std::isfinite(offset) || offset < 0)
        return std::nullopt;
    const double index = std::trunc(offset);
    if (index >= length)
        return std::nullopt;
    return static_cast<std::uint32_t>(index);
}

// A kernel's two counts, when they are whole-numbered runs that fit in the strip beside the pivot.
std::optional<RunLengths> checkedRun(const DistanceDetector::RawPair& raw, std::uint32_t offset, int length)
{
    const double before = raw[0];
    const double after = raw[1];
    if (!std::isfinite(before) || !std::isfinite(after) || before < 0 || after < 0)
        return std::nullopt;
    if (before > offset || after > length - 1.0 - offset)
        return std::nullopt;
    return RunLengths{static_cast<int>(before), static_cast<int>(after)};
}

// A capture's unknown pixels (nothing readable there, such as a title bar the compositor
// draws) are no colour at all: a run stops before the nearest one on either side of the pivot,
// and an unknown pivot has no run. The kernels compare colours only, so this applies to both.
std::optional<RunLengths> stoppedAtUnknown(const QImage& strip, bool horizontal, std::uint32_t offset, RunLengths run)
{
    if (!strip.hasAlphaChannel())
        return run;
    auto unknownAt = [&](std::int64_t i) {
        return isUnknownPixel(horizontal ? strip.pixel(int(i), 0) : strip.pixel(0, int(i)));
    };
    if (unknownAt(offset))
        return std::nullopt;
    for (std::int64_t i = 1; i <= run.before; ++i) {
        if (unknownAt(std::int64_t(offset) - i)) {
            run.before = int(i - 1);
            break;
        }
    }
    for (std::int64_t i = 1; i <= run.after; ++i) {
        if (unknownAt(std::int64_t(offset) + i)) {
            run.after = int(i - 1);
            break;
        }
    }
    return run;
}

} // namespace

DistanceDetector& DistanceDetector::shared()
{
    // The CPU reference until the machine's GPU, if it has one, is ready.
    static DistanceDetector* const reference = new DistanceDetector(nullptr);
    static DistanceDetector* onDevice = nullptr;
    if (!onDevice) {
        if (const GpuContext* gpu = GpuContext::shared())
            onDevice = new DistanceDetector(gpu);
    }
    return onDevice ? *onDevice : *reference;
}

DistanceDetector::DistanceDetector(const GpuContext* gpu) : gpu_(gpu)
{
    if (!gpu_)
        return;
    horizontalDistancesFn_ = gpu_->kernel("horizontalDistances");
    verticalDistancesFn_ = gpu_->kernel("verticalDistances");
    if (!horizontalDistancesFn_ || !verticalDistancesFn_) {
        horizontalDistancesFn_ = {};
        verticalDistancesFn_ = {};
    }
}

std::optional<DistanceInfo> DistanceDetector::detect(std::uint32_t windowId, const Rect& windowFrame,
                                                     std::uint32_t threshold, Point location) const
{
    const ScreenService& screens = ScreenService::shared();
    const auto screen = screens.screen(location);
    if (!screen)
        return std::nullopt;
    const Rect frame = screen->frame;

    // The screen-wide row whose top edge is at the point's height, and the full-height column
    // whose left edge is at its x, both in capture coordinates and whole pixels.
    const Point rowOrigin = screens.quartzPoint({frame.minX(), location.y});
    const Point columnOrigin = screens.quartzPoint({location.x, frame.maxY()});
    const Rect rowRect(rowOrigin.x, std::floor(rowOrigin.y), frame.width(), 1);
    const Rect columnRect(std::floor(columnOrigin.x), columnOrigin.y, 1, frame.height());
    WindowCapture& capture = WindowCapture::shared();
    const QImage row = capture.capture(rowRect, windowId, screen->backingScaleFactor,
                                       WindowListOption::onScreenBelowWindow, WindowImageOption::nominalResolution);
    if (row.isNull())
        return std::nullopt;
    const QImage column = capture.capture(columnRect, windowId, screen->backingScaleFactor,
                                          WindowListOption::onScreenBelowWindow, WindowImageOption::nominalResolution);
    if (column.isNull())
        return std::nullopt;

    // Offsets into the strips count from the screen's edges; the overlay window covers the
    // screen, so they are its own coordinates too.
    const auto found = distances(row, location.x - frame.minX(), column, frame.maxY() - location.y, threshold);
    if (!found)
        return std::nullopt;

    const double height = windowFrame.height();
    DistanceInfo info;
    info.pivot = {location.x - windowFrame.minX(), height - (location.y - windowFrame.minY())};
    info.container = Rect(0, 0, windowFrame.width(), height);
    info.left = found->left;
    info.right = found->right;
    info.up = found->up;
    info.down = found->down;
    return info;
}

std::optional<EdgeDistances> DistanceDetector::distances(const QImage& row, double x, const QImage& column, double y,
                                                         std::uint32_t threshold) const
{
    if (row.isNull() || column.isNull())
        return std::nullopt;
    const int rowLength = row.width();
    const int columnLength = column.height();
    const auto xOffset = stripOffset(x, rowLength);
    const auto yOffset = stripOffset(y, columnLength);
    if (!xOffset || !yOffset)
        return std::nullopt;

    std::optional<RunLengths> horizontal;
    std::optional<RunLengths> vertical;
    if (isReady()) {
        const auto raw = runKernels(row, *xOffset, column, *yOffset, threshold);
        if (!raw)
            return std::nullopt;
        horizontal = checkedRun(raw->first, *xOffset, rowLength);
        vertical = checkedRun(raw->second, *yOffset, columnLength);
    } else {
        horizontal = EdgeReference::runLengths(row, EdgeAxis::horizontal, *xOffset, threshold);
        vertical = EdgeReference::runLengths(column, EdgeAxis::vertical, *yOffset, threshold);
    }
    if (horizontal)
        horizontal = stoppedAtUnknown(row, true, *xOffset, *horizontal);
    if (vertical)
        vertical = stoppedAtUnknown(column, false, *yOffset, *vertical);
    if (!horizontal || !vertical)
        return std::nullopt;
    return EdgeDistances{horizontal->before, horizontal->after, vertical->before, vertical->after};
}

std::optional<std::pair<DistanceDetector::RawPair, DistanceDetector::RawPair>>
DistanceDetector::runKernels(const QImage& row, std::uint32_t xOffset, const QImage& column, std::uint32_t yOffset,
                             std::uint32_t threshold) const
{
    if (!isReady())
        return std::nullopt;
    const OpenClLibrary& cl = gpu_->library();
    const auto rowImage = gpu_->upload(row);
    const auto columnImage = gpu_->upload(column);
    const ClBuffer rowResult = gpu_->outputBuffer(sizeof(RawPair));
    const ClBuffer columnResult = gpu_->outputBuffer(sizeof(RawPair));
    if (!rowImage || !columnImage || !rowResult || !columnResult)
        return std::nullopt;

    // One thread walks a whole strip; both passes go out before the one wait.
    auto enqueue = [&](cl_kernel kernel, const GpuContext::Image& image, const ClBuffer& result, std::uint32_t offset) {
        const cl_mem output = result.get();
        const InputParams params{offset, threshold};
        const size_t one = 1;
        // The kernel's argument is the buffer handle itself, a pointer.
        return image.bind(kernel)
            && cl.setKernelArg(kernel, 4, sizeof output, &output) == CL_SUCCESS // NOLINT(bugprone-sizeof-expression)
            && cl.setKernelArg(kernel, 5, sizeof params, &params) == CL_SUCCESS
            && cl.enqueueNDRangeKernel(gpu_->queue(), kernel, 1, nullptr, &one, &one, 0, nullptr, nullptr)
            == CL_SUCCESS;
    };
    std::pair<RawPair, RawPair> raw{};
    const bool enqueued = enqueue(horizontalDistancesFn_.get(), *rowImage, rowResult, xOffset)
        && enqueue(verticalDistancesFn_.get(), *columnImage, columnResult, yOffset)
        && cl.enqueueReadBuffer(gpu_->queue(), rowResult.get(), CL_FALSE, 0, sizeof(RawPair), raw.first.data(), 0,
                                nullptr, nullptr)
            == CL_SUCCESS
        && cl.enqueueReadBuffer(gpu_->queue(), columnResult.get(), CL_FALSE, 0, sizeof(RawPair), raw.second.data(), 0,
                                nullptr, nullptr)
            == CL_SUCCESS;
    // Always wait: the reads write into raw, which must outlive them.
    const bool finished = cl.finish(gpu_->queue()) == CL_SUCCESS;
    if (!enqueued || !finished)
        return std::nullopt;
    return raw;
}

} // namespace solvandra
