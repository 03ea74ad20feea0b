/*
 * Runs one screen-area colour extraction at a time through the shared controller. start marks the
 * controller active, opens the selection window on the screen under the pointer, and follows the
 * mouse across screens. The window then calls handleSelection with an area, or with none when
 * cancelled. For a chosen area, the code captures what lies below the window, closes the window
 * and runs onStart. It then shrinks, converts and quantises the image on the global thread pool.
 * The colours come back through the main queue, where isActive is cleared before onComplete runs.
 */
#include "tools/lens/palettes/AutoPalette.h"

#include "tools/lens/palettes/AutoPaletteWindow.h"
#include "tools/lens/palettes/MedianCutQuantizer.h"
#include "base/MainQueue.h"
#include "platform/PointerSource.h"
#include "platform/WindowCapture.h"
#include "services/ColorConversion.h"
#include "services/MouseLocationPublisher.h"
#include "services/PasteboardCopy.h"
#include "services/ScreenService.h"

#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace solvandra {

// MARK: - Controller

AutoPalette& AutoPalette::shared()
{
    // Never released: the selection window and the background work may outlive any tool.
    static AutoPalette* controller = new AutoPalette;
    return *controller;
}

// deleteLater defers destruction to the event loop, so resetting window_ from inside the window's
// own key or mouse handler does not destroy it mid-call.
void AutoPalette::DeleteLater::operator()(AutoPaletteWindow* window) const
{
    // The window may be the one whose event handler is running.
    if (window)
        window->deleteLater();
}

void AutoPalette::start(std::optional<ColorSpaceType> colorSpace, std::function<void()> onStart,
                        std::function<void(Colors)> onComplete)
{
    if (isActive.get())
        return;
    // The previous drag is cleared so that it does not show in the new window.
    selector = SelectionHandler{};
    isActive = true;

    const auto screen = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    if (!screen) {
        // Nothing to select on: back to idle at once rather than busy with no window to end it.
        isActive = false;
        return;
    }
    window_.reset(AutoPaletteWindow::make(
        screen->frame,
        [colorSpace, onStart = std::move(onStart), onComplete = std::move(onComplete)](std::optional<Rect> area) {
            // The callback reaches the controller through shared() and holds its own copies of the
            // callbacks.
            AutoPalette::shared().handleSelection(area, colorSpace, onStart, onComplete);
        }));
    window_->makeKeyAndOrderFront();
    mouseSubscription_ = MouseLocationPublisher().sink([this](Point location) { followMouse(location); });
}

void AutoPalette::updateSelection(Point start, Point current)
{
    selector.modify([&](SelectionHandler& selection) { selection.update(start, current); });
}

void AutoPalette::followMouse(Point location)
{
    if (!window_)
        return;
    const auto screen = ScreenService::shared().screen(location);
    // Nothing happens when the frame is unchanged, so ordinary moves within one screen do not
    // reset the window.
    if (!screen || window_->frame() == screen->frame)
        return;
    window_->setFrame(screen->frame, true);
}

void AutoPalette::close()
{
    if (window_) {
        window_->close();
        window_.reset();
    }
    mouseSubscription_.cancel();
}

void AutoPalette::handleSelection(std::optional<Rect> area, std::optional<ColorSpaceType> colorSpace,
                                  std::function<void()> onStart, std::function<void(Colors)> onComplete)
{
    // No area means the user cancelled, and no window means the selection has already been closed;
    // either way the controller goes back to idle.
    if (!area || !window_) {
        close();
        isActive = false;
        return;
    }
    const Point q = ScreenService::shared().quartzPoint(area->origin);
    // The top is the converted origin's y minus the height; for example, a converted y of 700 with
    // height 50 captures y 650 to 700.
    const Rect captureRect(q.x, q.y - area->height(), area->width(), area->height());
    const auto screen = ScreenService::shared().screen(Point{area->midX(), area->midY()});
    // The scale comes from the screen under the area's centre, or 1.0 when no screen is found. The
    // window number, together with onScreenBelowWindow, keeps the veil out of the capture.
    const QImage image =
        WindowCapture::shared().capture(captureRect, window_->windowNumber(), screen ? screen->backingScaleFactor : 1.0,
                                        WindowListOption::onScreenBelowWindow,
                                        WindowImageOption::nominalResolution | WindowImageOption::shouldBeOpaque);
    // The window closes only after the capture, since the capture is taken relative to it.
    close();
    if (image.isNull()) {
        isActive = false;
        return;
    }
    if (onStart)
        onStart();
    quantizeInBackground(image, colorSpace, [this, onComplete = std::move(onComplete)](Colors colors) {
        isActive = false;
        if (onComplete)
            onComplete(std::move(colors));
    });
}

// MARK: - Background work

QSize AutoPalette::targetSize(QSize captured)
{
    const double w = captured.width();
    const double h = captured.height();
    // A zero, negative or NaN side yields an empty size.
    if (!(w > 0) || !(h > 0))
        return {0, 0};
    // For example, 400×100 becomes 200×50, 100×300 becomes 50×150, 300×300 (square) becomes
    // 150×150, and 50×40 stays 50×40 because the min never scales up.
    const double scale =
        w > h ? std::min(double(maximumLandscapeWidth), w) / w : std::min(double(maximumPortraitHeight), h) / h;
    // At least one pixel: a long thin strip still has colours.
    return {std::max(1, int(std::lround(w * scale))), std::max(1, int(std::lround(h * scale)))};
}

AutoPalette::Colors AutoPalette::quantizeJob(const QImage& image, QSize size, std::optional<ColorSpaceType> colorSpace)
{
    const auto resized = copyResizedImage(image, Size{double(size.width()), double(size.height())});
    // If resizing fails, no colours are returned.
    if (!resized)
        return {};
    QImage bitmap = *resized;
    if (colorSpace && *colorSpace != ColorSpaceType::native) {
        const int width = bitmap.width();
        std::vector<std::uint8_t> rgb(std::size_t(width) * 3);
        std::vector<std::uint8_t> converted(std::size_t(width) * 3);
        // Each row's RGB channels are packed into a 3-byte-per-pixel buffer, converted, and
        // written back with the pixel's original alpha.
        for (int y = 0; y < bitmap.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
            for (int x = 0; x < width; ++x) {
                rgb[std::size_t(x) * 3] = std::uint8_t(qRed(line[x]));
                rgb[std::size_t(x) * 3 + 1] = std::uint8_t(qGreen(line[x]));
                rgb[std::size_t(x) * 3 + 2] = std::uint8_t(qBlue(line[x]));
            }
            convertDevicePixels(rgb.data(), std::size_t(width), *colorSpace, converted.data());
            for (int x = 0; x < width; ++x) {
                const std::size_t i = std::size_t(x) * 3;
                line[x] = qRgba(converted[i], converted[i + 1], converted[i + 2], qAlpha(line[x]));
            }
        }
    }
    return MedianCutQuantizer::colors(bitmap);
}

void AutoPalette::quantizeInBackground(const QImage& image, std::optional<ColorSpaceType> colorSpace,
                                       std::function<void(Colors)> completion)
{
    const QSize size = targetSize(image.size());
    QThreadPool::globalInstance()->start([image, size, colorSpace, completion = std::move(completion)] {
        Colors colors = quantizeJob(image, size, colorSpace);
        // The colours are moved into a main-queue task, so the completion always runs on the main
        // thread.
        mainqueue::async([colors = std::move(colors), completion] {
            if (completion)
                completion(colors);
        });
    });
}

} // namespace solvandra
