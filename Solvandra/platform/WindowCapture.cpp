#include "platform/WindowCapture.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

#include <QGuiApplication>
#include <QWindow>

namespace solvandra {

namespace {

// Where there is no display to look at: no image, ever.
class NoWindowCapture final : public WindowCapture {
public:
    QImage capture(const Rect&, std::uint32_t, double, std::uint32_t, std::uint32_t) override { return {}; }
    bool isAvailable() override { return false; }
};

WindowCapture*& installed()
{
    static WindowCapture* capture = nullptr;
    return capture;
}

WindowCapture& displayCapture()
{
    // Made once, on first use; a back end's capture keeps its connection for the life of the process.
    static WindowCapture* own = []() -> WindowCapture* {
        if (auto capture = backend().makeWindowCapture())
            return capture.release();
        return new NoWindowCapture;
    }();
    return *own;
}

} // namespace

WindowCapture::ImageAndPixel WindowCapture::captureWithPixel(const Rect& rect, const Rect& pixelRect,
                                                             std::uint32_t windowId, double scale,
                                                             std::uint32_t windowOptions, std::uint32_t imageOptions)
{
    ImageAndPixel result;
    result.image = capture(rect, windowId, scale, windowOptions, imageOptions);
    const QImage pixel = capture(pixelRect, windowId, scale, WindowListOption::onScreenBelowWindow, singlePixelOptions);
    if (!pixel.isNull())
        result.pixel = pixel.pixel(0, 0);
    return result;
}

namespace {

constexpr const char* shownInCaptures = "solvandra.shownInCaptures";

} // namespace

std::vector<std::uint32_t> WindowCapture::ownWindows()
{
    std::vector<std::uint32_t> windows;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // A window never shown has no native window, and asking for its id would make one.
        if (window->handle() && window->isVisible() && !window->property(shownInCaptures).toBool())
            windows.push_back(static_cast<std::uint32_t>(window->winId()));
    }
    return windows;
}

void WindowCapture::showInCaptures(QWindow* window)
{
    if (window)
        window->setProperty(shownInCaptures, true);
}

WindowCapture& WindowCapture::shared() { return installed() ? *installed() : displayCapture(); }

void WindowCapture::setShared(WindowCapture* capture) { installed() = capture; }

} // namespace solvandra
