/*
 * Turns capture requests into rectangles in capture coordinates and reads them through
 * WindowCapture. Each public call reads the screen list once and passes it to the private helpers,
 * so every step sees the same layout. captureRect sizes the read in whole points, odd when
 * magnified, around the centre flipped against the primary screen's top edge. onSomeScreen rejects
 * reads that miss every screen, and scaleAt picks the backing scale at the centre. The file also
 * finds the screen holding a point or the focus window, and provides pixel-snapping helpers.
 */
#include "services/ScreenService.h"

#include "platform/PointerSource.h"
#include "platform/ScreenCoordinates.h"
#include "platform/WindowCapture.h"
#include "services/ColorConversion.h"

#include <QGuiApplication>
#include <QWindow>

#include <cmath>

namespace solvandra {

namespace {

// No display is this large; beyond it a request is a fault, not a capture.
constexpr double largestCaptureSide = 1 << 15;

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Flips y against the first screen's top: if that frame's maxY is 900, a point at y 100 becomes
// 800. Without screens the point comes back unflipped.
Point flipped(Point from, const std::vector<ScreenInfo>& screens)
{
    if (screens.empty())
        return from;
    return {from.x, screens.front().frame.maxY() - from.y};
}

std::optional<ScreenInfo> screenIn(const std::vector<ScreenInfo>& screens, Point containing)
{
    // The pass over exact containment runs first, so a point inside one screen is never claimed by
    // a neighbour's shifted frame.
    for (const auto& s : screens) {
        if (s.frame.contains(containing))
            return s;
    }
    // The mouse at the very top of a screen sits on its top edge, just outside its frame.
    for (const auto& s : screens) {
        if (s.frame.offsetBy(0, 1).contains(containing))
            return s;
    }
    return std::nullopt;
}

} // namespace

ScreenService& ScreenService::shared()
{
    // Allocated and never deleted, so the instance is still alive while other statics are
    // destroyed at exit.
    static ScreenService* service = new ScreenService;
    return *service;
}

Point ScreenService::quartzPoint(Point from) const { return flipped(from, Screens::list()); }

Rect ScreenService::oddCaptureSize(Rect rect, std::int64_t zoom)
{
    // Truncates, then adds one to an even positive length when zoom is at least 2. So 10.7 becomes
    // 10 and then 11, 9.2 stays 9, and at zoom 1 a length of 10 stays 10.
    auto whole = [zoom](double length) {
        double value = std::trunc(length);
        if (zoom >= 2 && value > 0 && std::fmod(value, 2) == 0)
            value += 1;
        return value;
    };
    return {rect.origin, Size{whole(rect.size.width), whole(rect.size.height)}};
}

std::optional<Rect> ScreenService::captureRect(const CaptureConfig& config) const
{
    return captureRect(config, Screens::list());
}

std::optional<Rect> ScreenService::captureRect(const CaptureConfig& config,
                                               const std::vector<ScreenInfo>& screens) const
{
    if (config.zoom < 1 || !finite(config.center) || !std::isfinite(config.size.width)
        || !std::isfinite(config.size.height))
        return std::nullopt;
    const double zoom = static_cast<double>(config.zoom);
    const Size cells{config.size.width / zoom, config.size.height / zoom};
    // A zero or negative size, or more cells than largestCaptureSide on either side, is refused
    // before any rounding.
    if (cells.width <= 0 || cells.height <= 0 || cells.width > largestCaptureSide || cells.height > largestCaptureSide)
        return std::nullopt;
    // The integral rectangle of (0, 0, cells): whole points covering every cell.
    const Rect integral(0, 0, std::ceil(cells.width), std::ceil(cells.height));
    // A size of 100 x 60 at zoom 4 gives 25 x 15 cells, already whole and odd. At zoom 3, 100 / 3
    // is 33.3, which ceil makes 34 and the odd rule makes 35.
    const Size wh = oddCaptureSize(integral, config.zoom).size;
    const Point q = flipped(config.center, screens);
    // Puts the centre in the middle cell: a width of 35 gives ceil(-17.5) = -17, so the rectangle
    // spans q.x - 17 to q.x + 18.
    return Rect(q.x + std::ceil(-wh.width / 2), q.y + std::ceil(-wh.height / 2), wh.width, wh.height);
}

bool ScreenService::onSomeScreen(const Rect& rect, const std::vector<ScreenInfo>& screens) const
{
    if (screens.empty())
        return false;
    const double top = screens.front().frame.maxY();
    for (const auto& screen : screens) {
        // Each screen frame is flipped into capture coordinates the same way flipped() flips
        // points, so it can be compared with the capture rectangle.
        const Rect flipped(screen.frame.minX(), top - screen.frame.maxY(), screen.frame.width(), screen.frame.height());
        if (flipped.intersects(rect))
            return true;
    }
    return false;
}

double ScreenService::scaleAt(Point screenPoint, const std::vector<ScreenInfo>& screens) const
{
    const auto found = screenIn(screens, screenPoint);
    // A point that lies on no screen falls back to scale 1.
    return found ? found->backingScaleFactor : 1;
}

std::optional<MagnifiedImage> ScreenService::captureImage(const CaptureConfig& config) const
{
    const auto screens = Screens::list();
    const auto rect = captureRect(config, screens);
    if (!rect || !onSomeScreen(*rect, screens))
        return std::nullopt;
    QImage captured = WindowCapture::shared().capture(*rect, config.windowId, scaleAt(config.center, screens),
                                                      config.windowOptions, config.imageOptions);
    if (captured.isNull())
        return std::nullopt;
    return MagnifiedImage(std::move(captured), config.zoom, config.screenScale, config.pixelOffset);
}

namespace {

// The capture of a 1 x 1 view at zoom 1: the pixel whose top-left corner is the point.
CaptureConfig singlePixel(Point at)
{
    CaptureConfig single;
    single.center = at;
    // Size 1 at zoom 1 gives one cell, which is left unbumped. captureRect therefore returns a 1 x
    // 1 rectangle at the flipped point, offset by ceil(-0.5) = 0.
    single.size = {1, 1};
    single.zoom = 1;
    return single;
}

Color colorOf(QRgb rgb, ColorSpaceType colorSpace)
{
    // Only red, green and blue reach the conversion; alpha is dropped, and both callers reject
    // unknown pixels before calling this.
    return convertDevicePixel(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                              static_cast<uint8_t>(qBlue(rgb)), colorSpace);
}

} // namespace

std::optional<Color> ScreenService::pixelColor(Point at, std::uint32_t windowId, ColorSpaceType colorSpace) const
{
    const auto screens = Screens::list();
    const auto rect = captureRect(singlePixel(at), screens);
    if (!rect || !onSomeScreen(*rect, screens))
        return std::nullopt;
    const QImage pixel = WindowCapture::shared().capture(*rect, windowId, scaleAt(at, screens),
                                                         WindowListOption::onScreenBelowWindow, singlePixelOptions);
    if (pixel.isNull() || isUnknownPixel(pixel.pixel(0, 0)))
        return std::nullopt;
    return colorOf(pixel.pixel(0, 0), colorSpace);
}

ScreenService::ImageAndColor ScreenService::captureImageAndColor(const CaptureConfig& config,
                                                                 ColorSpaceType colorSpace) const
{
    const auto screens = Screens::list();
    auto rect = captureRect(config, screens);
    // Each rectangle is dropped on its own when it misses every screen, so one of the two results
    // can still succeed.
    if (rect && !onSomeScreen(*rect, screens))
        rect.reset();
    auto pixelRect = captureRect(singlePixel(config.center), screens);
    if (pixelRect && !onSomeScreen(*pixelRect, screens))
        pixelRect.reset();
    ImageAndColor result;
    // When only one rectangle is usable, the separate readers are called; they recompute their
    // rectangle and read the screen list again.
    if (!rect || !pixelRect) {
        if (rect)
            result.image = captureImage(config);
        if (pixelRect)
            result.centerColor = pixelColor(config.center, config.windowId, colorSpace);
        return result;
    }
    // With both rectangles usable, a single combined read returns the image and the centre pixel
    // together.
    auto captured = WindowCapture::shared().captureWithPixel(
        *rect, *pixelRect, config.windowId, scaleAt(config.center, screens), config.windowOptions, config.imageOptions);
    if (!captured.image.isNull())
        result.image = MagnifiedImage(std::move(captured.image), config.zoom, config.screenScale, config.pixelOffset);
    // An unknown centre pixel leaves centerColor empty even when the image was captured.
    if (captured.pixel && !isUnknownPixel(*captured.pixel))
        result.centerColor = colorOf(*captured.pixel, colorSpace);
    return result;
}

std::uint64_t ScreenService::changeStamp() const { return WindowCapture::shared().changeStamp(); }

bool ScreenService::changedSince(std::uint64_t stamp, const CaptureConfig& config) const
{
    const auto screens = Screens::list();
    const auto rect = captureRect(config, screens);
    const auto pixelRect = captureRect(singlePixel(config.center), screens);
    // An unusable request reports a change, so the caller captures again and meets the failure
    // itself.
    if (!rect || !pixelRect)
        return true;
    // The centre pixel mostly lies in the image; both are read.
    const double x0 = std::min(rect->minX(), pixelRect->minX()), y0 = std::min(rect->minY(), pixelRect->minY());
    const Rect both(x0, y0, std::max(rect->maxX(), pixelRect->maxX()) - x0,
                    std::max(rect->maxY(), pixelRect->maxY()) - y0);
    return WindowCapture::shared().changedSince(stamp, both, config.windowId, scaleAt(config.center, screens));
}

std::optional<ScreenInfo> ScreenService::screen(Point containing) const
{
    return screenIn(Screens::list(), containing);
}

std::optional<ScreenInfo> ScreenService::mainScreen() const
{
    const auto screens = Screens::list();
    if (screens.empty())
        return std::nullopt;
    // The focus window is asked for only when the running application is a QGuiApplication;
    // otherwise no focus window is considered.
    const QWindow* focus =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::focusWindow() : nullptr;
    if (focus && focus->isVisible()) {
        const Rect frame = ScreenCoordinates::current().fromQt(QRectF(focus->frameGeometry()));
        const ScreenInfo* best = nullptr;
        double bestArea = 0;
        // Keeps the screen with the strictly largest overlap. On a tie the earlier screen wins,
        // and a window that overlaps no screen leaves best null.
        for (const auto& candidate : screens) {
            const Rect shared = candidate.frame.intersection(frame);
            const double area = shared.width() * shared.height();
            if (area > bestArea) {
                bestArea = area;
                best = &candidate;
            }
        }
        if (best)
            return *best;
    }
    if (auto under = screen(PointerSource::shared().mouseLocation()))
        return under;
    return screens.front();
}

double ScreenService::pointsPerInch() const
{
    const auto found = screen(PointerSource::shared().mouseLocation());
    return found ? found->pointsPerInch : defaultPointsPerInch;
}

Point pixelCenter(Point point, PixelSnapAxis kind, double scale)
{
    // Floors to the whole point, then adds half a device pixel: x 10.7 gives 10.25 at scale 2 and
    // 10.5 at scale 1.
    if (kind != PixelSnapAxis::y)
        point.x = std::floor(point.x) + 0.5 / scale;
    if (kind != PixelSnapAxis::x)
        point.y = std::floor(point.y) + 0.5 / scale;
    return point;
}

Rect flooredPoint(Rect rect, PixelSnapAxis kind, double scale)
{
    // Any scale other than exactly 1, including 2, returns the rectangle as given.
    if (scale != 1)
        return rect;
    if (kind != PixelSnapAxis::y)
        rect.origin.x = std::floor(rect.origin.x);
    if (kind != PixelSnapAxis::x)
        rect.origin.y = std::floor(rect.origin.y);
    return rect;
}

} // namespace solvandra
