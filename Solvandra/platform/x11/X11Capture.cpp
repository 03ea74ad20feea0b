// The window capture on X11: capture coordinates become root pixels through Qt's screens, and
// the compositor reads the windows below from the server.
#include "platform/x11/X11Capture.h"

#include "platform/x11/X11Compositor.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace solvandra {

namespace {

using x11::PixelRect;

// The screen that shows most of a rectangle: the one holding its centre, or the nearest one
// when the centre lies in a gap between screens.
QScreen* screenFor(QPointF centre)
{
    QScreen* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRectF frame = screen->geometry();
        if (frame.contains(centre))
            return screen;
        const double dx = std::max({frame.left() - centre.x(), 0.0, centre.x() - frame.right()});
        const double dy = std::max({frame.top() - centre.y(), 0.0, centre.y() - frame.bottom()});
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    return nearest;
}

// Capture coordinates are counted from the primary screen's top-left in points; the root's
// pixels from the top-left of the whole X screen. Each screen keeps its top-left corner in both
// and scales what lies beyond it.
PixelRect rootPixels(const Rect& rect, double scale)
{
    QPointF origin;
    QPointF screenOrigin;
    const QPointF offset(rect.minX(), rect.minY());
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* primary = QGuiApplication::primaryScreen())
            origin = primary->geometry().topLeft();
        if (QScreen* screen = screenFor(origin + offset + QPointF(rect.width() / 2, rect.height() / 2)))
            screenOrigin = screen->geometry().topLeft();
    }
    const QPointF native = screenOrigin + (origin + offset - screenOrigin) * scale;
    // A fractional origin starts in the pixel that contains it.
    return {static_cast<int>(std::floor(native.x() + 1e-9)), static_cast<int>(std::floor(native.y() + 1e-9)),
            static_cast<int>(std::lround(rect.width() * scale)), static_cast<int>(std::lround(rect.height() * scale))};
}

bool usable(const PixelRect& area) { return !area.empty() && area.width <= 32767 && area.height <= 32767; }

class X11WindowCapture final : public WindowCapture {
public:
    static std::unique_ptr<X11WindowCapture> create()
    {
        auto compositor = x11::X11Compositor::create();
        if (!compositor)
            return nullptr;
        return std::unique_ptr<X11WindowCapture>(new X11WindowCapture(std::move(compositor)));
    }

    bool isAvailable() override { return compositor_->canRead(); }

    QImage capture(const Rect& rect, std::uint32_t windowId, double scale, std::uint32_t windowOptions,
                   std::uint32_t imageOptions) override
    {
        scale = sane(scale);
        const PixelRect area = rootPixels(rect, scale);
        if (!usable(area))
            return {};
        watchWhileReading();
        QImage read = compositor_->read(area, windowId, windowOptions, ownWindows());
        asked();
        return finished(std::move(read), rect, scale, imageOptions);
    }

    ImageAndPixel captureWithPixel(const Rect& rect, const Rect& pixelRect, std::uint32_t windowId, double scale,
                                   std::uint32_t windowOptions, std::uint32_t imageOptions) override
    {
        scale = sane(scale);
        const PixelRect area = rootPixels(rect, scale);
        const PixelRect pixelArea = rootPixels(pixelRect, scale);
        // A root pixel shows the same whatever rectangle it is read with: when the pixel lies
        // inside the capture and both go below the same window, one read gives both.
        if (windowOptions != WindowListOption::onScreenBelowWindow || !usable(area) || !usable(pixelArea)
            || !area.contains(pixelArea))
            return WindowCapture::captureWithPixel(rect, pixelRect, windowId, scale, windowOptions, imageOptions);
        ImageAndPixel result;
        watchWhileReading();
        const QImage read = compositor_->read(area, windowId, windowOptions, ownWindows());
        asked();
        if (read.isNull())
            return result;
        const int x = pixelArea.x - area.x, y = pixelArea.y - area.y;
        if (pixelArea.width == 1 && pixelArea.height == 1)
            result.pixel = read.pixel(x, y);
        else // a point of several device pixels, made one as a capture of it alone makes it
            result.pixel =
                finished(read.copy(x, y, pixelArea.width, pixelArea.height), pixelRect, scale, singlePixelOptions)
                    .pixel(0, 0);
        result.image = finished(read, rect, scale, imageOptions);
        return result;
    }

    std::uint64_t changeStamp() override
    {
        const std::uint64_t stamp = compositor_->changeStamp();
        asked();
        return stamp;
    }

    bool changedSince(std::uint64_t stamp, const Rect& rect, std::uint32_t windowId, double scale) override
    {
        const PixelRect area = rootPixels(rect, sane(scale));
        const bool changed = !usable(area) || compositor_->changedSince(stamp, area, windowId, ownWindows());
        asked();
        return changed;
    }

    Cancellable watchChanges(std::function<void()> fn) override
    {
        if (!notifier_ || !fn)
            return {};
        compositor_->changeStamp(); // drawing is watched from now on
        const std::uint64_t id = nextWatcher_++;
        watchers_.emplace(id, Watcher{compositor_->changeCount(), std::move(fn)});
        idle_.stop();
        return Cancellable([this, id, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock() && watchers_.erase(id) && watchers_.empty()) {
                lastAsked_.start();
                idle_.start(idleAfter);
            }
        });
    }

private:
    explicit X11WindowCapture(std::unique_ptr<x11::X11Compositor> compositor) : compositor_(std::move(compositor))
    {
        // Window changes are taken in as they come, so a capture finds little to catch up on.
        if (QCoreApplication::instance()) {
            notifier_ = std::make_unique<QSocketNotifier>(compositor_->fileDescriptor(), QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
                if (!compositor_->processEvents())
                    notifier_->setEnabled(false); // the server is gone: its socket stays readable for ever
                noteChanges();
            });
            // Drawing is watched while someone asks about changes or waits for one, and for a
            // second after the last question.
            idle_.setSingleShot(true);
            QObject::connect(&idle_, &QTimer::timeout, [this] {
                if (!watchers_.empty())
                    return;
                if (const qint64 left = idleAfter - lastAsked_.elapsed(); left > 0)
                    idle_.start(int(left)); // asked again meanwhile
                else
                    compositor_->stopWatchingDrawing();
            });
        }
    }

    // Reads in a row keep their composed picture while drawing is watched: it is watched from the
    // first, as for a question about changes, until a second after the last.
    void watchWhileReading()
    {
        if (notifier_)
            compositor_->watchDrawing();
    }

    // Restarting the timer on every read of a running Lens would cost more than the read saves:
    // the time is noted, and the timer, once due, waits out the rest.
    void asked()
    {
        noteChanges();
        if (!watchers_.empty() || !notifier_)
            return;
        lastAsked_.start();
        if (!idle_.isActive())
            idle_.start(idleAfter);
    }

    // Changes taken in reach the watchers on a later pass, whichever call took them in.
    void noteChanges()
    {
        if (watchers_.empty() || telling_)
            return;
        const std::uint64_t count = compositor_->changeCount();
        bool due = false;
        for (const auto& [id, watcher] : watchers_)
            due = due || watcher.seen < count;
        if (!due)
            return;
        telling_ = true;
        QMetaObject::invokeMethod(
            notifier_.get(),
            [this] {
                telling_ = false;
                const std::uint64_t now = compositor_->changeCount();
                std::vector<std::uint64_t> ids;
                for (const auto& [id, watcher] : watchers_)
                    ids.push_back(id);
                // A watcher may cancel itself or another, or start watching again.
                for (const std::uint64_t id : ids) {
                    const auto it = watchers_.find(id);
                    if (it == watchers_.end() || it->second.seen >= now)
                        continue;
                    it->second.seen = now;
                    auto fn = it->second.fn;
                    fn();
                }
            },
            Qt::QueuedConnection);
    }

    static double sane(double scale) { return scale > 0 && std::isfinite(scale) ? scale : 1; }

    // The image at the resolution asked for: one pixel per point, or the device's pixels.
    static QImage finished(QImage image, const Rect& rect, double scale, std::uint32_t imageOptions)
    {
        if (image.isNull())
            return image;
        if ((imageOptions & WindowImageOption::nominalResolution) && scale != 1) {
            const QSize nominal(static_cast<int>(std::lround(rect.width())),
                                static_cast<int>(std::lround(rect.height())));
            return image.scaled(nominal, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        image.setDevicePixelRatio(scale);
        return image;
    }

    struct Watcher {
        std::uint64_t seen; // the change count it was last told of
        std::function<void()> fn;
    };

    std::unique_ptr<x11::X11Compositor> compositor_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<std::uint64_t, Watcher> watchers_;
    std::uint64_t nextWatcher_ = 0;
    bool telling_ = false; // a call to the watchers is queued
    QTimer idle_;
    QElapsedTimer lastAsked_;
    static constexpr int idleAfter = 1000; // ms
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // for cancellables that outlive us
};

} // namespace

std::unique_ptr<WindowCapture> makeX11WindowCapture() { return X11WindowCapture::create(); }

} // namespace solvandra
