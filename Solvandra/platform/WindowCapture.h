#pragma once

#include "base/Cancellable.h"
#include "base/Geometry.h"

#include <QImage>

class QWindow;

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace solvandra {

// Which windows a capture shows. The bit values are the stored raw option bits.
struct WindowListOption {
    static constexpr std::uint32_t all = 0;
    static constexpr std::uint32_t onScreenOnly = 1;
    static constexpr std::uint32_t onScreenAboveWindow = 2;
    static constexpr std::uint32_t onScreenBelowWindow = 4;
    static constexpr std::uint32_t includingWindow = 8;
    static constexpr std::uint32_t excludeDesktopElements = 16;
};

// How the captured image is made.
struct WindowImageOption {
    static constexpr std::uint32_t defaults = 0;
    static constexpr std::uint32_t boundsIgnoreFraming = 1;
    static constexpr std::uint32_t shouldBeOpaque = 2;
    static constexpr std::uint32_t onlyShadows = 4;
    static constexpr std::uint32_t bestResolution = 8;
    static constexpr std::uint32_t nominalResolution = 16;
};

// How the colour of one pixel is captured.
constexpr std::uint32_t singlePixelOptions =
    WindowImageOption::nominalResolution | WindowImageOption::boundsIgnoreFraming | WindowImageOption::shouldBeOpaque;

// Images of the on-screen windows relative to one window.
//
// rect is in capture coordinates: points, x as in screen coordinates, y measured down from the
// top edge of the primary screen. scale is the device pixels per point there. The image has one
// pixel per point with nominalResolution and scale pixels per point otherwise (its device pixel
// ratio says which). Windows above windowId never appear with onScreenBelowWindow; windowId 0
// means every window on screen. A null image: nothing could be captured (a rect off every
// screen, a window that no longer exists, no display). Unknown pixels: see isUnknownPixel().
class WindowCapture {
public:
    virtual ~WindowCapture() = default;

    // The display's own back end, or the one installed with setShared().
    static WindowCapture& shared();
    static void setShared(WindowCapture* capture); // nullptr: the display's own

    virtual QImage capture(const Rect& rect, std::uint32_t windowId, double scale, std::uint32_t windowOptions,
                           std::uint32_t imageOptions) = 0;

    struct ImageAndPixel {
        QImage image; // as capture() gives it for rect
        std::optional<QRgb> pixel; // as a capture of pixelRect alone would give it
    };
    // A capture of rect, and the one pixel of pixelRect (a 1 x 1 rect) below the same window at
    // nominal resolution, as a capture of that pixel alone would show it. A back end that can
    // take the pixel from the same read does so; this one captures twice.
    virtual ImageAndPixel captureWithPixel(const Rect& rect, const Rect& pixelRect, std::uint32_t windowId,
                                           double scale, std::uint32_t windowOptions, std::uint32_t imageOptions);

    // What captures could show differently, for those who capture only on change. A stamp of
    // now, and whether a capture of rect below windowId at scale may show something else than it
    // would have at the stamp: a window below drew there, or windows appeared, went, moved or
    // were restacked. This application's own windows drawing never counts (a tool's own repaint
    // after a capture would ask for the next one). A back end that cannot tell says true.
    virtual std::uint64_t changeStamp() { return 0; }
    virtual bool changedSince(std::uint64_t stamp, const Rect& rect, std::uint32_t windowId, double scale)
    {
        (void)stamp, (void)rect, (void)windowId, (void)scale;
        return true;
    }
    // Calls fn on the main run loop whenever something may have changed that changedSince() would
    // count, anywhere (the caller asks changedSince() about its own area), until the result is
    // cancelled: a tool that found a still screen waits on this instead of looking again and
    // again. A back end that cannot tell changes returns an inactive Cancellable and never calls.
    virtual Cancellable watchChanges(std::function<void()> fn) // NOLINT(performance-unnecessary-value-param)
    {
        (void)fn;
        return {};
    }

    // Whether this back end can see other applications' windows at all.
    virtual bool isAvailable() = 0;

    // This application's own windows (every shown top-level window: tools, their panels,
    // notices, tooltips, dialogs, with the frames a window manager put around them) never appear
    // in a capture, wherever the window manager stacked them: what a tool measures is what other
    // applications and the desktop show, never the tool itself. Each back end leaves them out;
    // only the window captured relative to, asked for with includingWindow, still shows.
    static std::vector<std::uint32_t> ownWindows();
    // A window of this process that captures show as another application's window (a test's
    // window of known pixels).
    static void showInCaptures(QWindow* window);
};

// Pixels of a capture where nothing readable lies (no window and no desktop background the
// display gives us, or off every screen) have an alpha of 0; every other pixel is opaque.
inline bool isUnknownPixel(QRgb pixel) { return qAlpha(pixel) == 0; }

} // namespace solvandra
