#pragma once

#include "base/Geometry.h"
#include "platform/Screens.h"
#include "services/CaptureConfig.h"
#include "services/Color.h"
#include "services/ColorSpaceType.h"
#include "services/MagnifiedImage.h"

#include <cstdint>
#include <optional>

namespace solvandra {

// Which coordinates the pixel-snapping helpers change.
enum class PixelSnapAxis { x = 0, y = 1, both = 2 };

// The application's eye on the screen: magnified captures below a window, the screen under a
// point, points per inch, and the flip into capture coordinates. It keeps no state: every call
// reads the screens afresh.
class ScreenService {
public:
    static ScreenService& shared();

    // Stored by the tools to mean that no location is known yet.
    static constexpr Point noLocation{-999, -999};
    // Assumed when no screen lies under the mouse.
    static constexpr double defaultPointsPerInch = 72;

    // The screen below windowId around config.center, magnified by config.zoom (its unknown
    // pixels transparent, as the capture gives them); nothing when
    // the request is unusable (zoom below 1, sizes or centre not finite), lies off every screen,
    // or the window is gone.
    std::optional<MagnifiedImage> captureImage(const CaptureConfig& config) const;

    // The colour of the one pixel at the point (screen coordinates) among the windows below
    // windowId, in the chosen colour space (native: the display's own, unconverted); nothing when
    // the pixel could not be read or nothing readable lies there (see isUnknownPixel()).
    std::optional<Color> pixelColor(Point at, std::uint32_t windowId,
                                    ColorSpaceType colorSpace = ColorSpaceType::native) const;

    // A magnified capture with the colour of the pixel at its centre, as captureImage(config) and
    // pixelColor(config.center, config.windowId, colorSpace) give them, from one read of the screen
    // where both read the same pixels (the Lens's every frame).
    struct ImageAndColor {
        std::optional<MagnifiedImage> image;
        std::optional<Color> centerColor;
    };
    ImageAndColor captureImageAndColor(const CaptureConfig& config, ColorSpaceType colorSpace) const;

    // For a tool that captures only when the screen below changed: a stamp taken before a
    // capture, and whether captureImageAndColor(config) may read something else than it would
    // have at that stamp (see WindowCapture::changedSince()). True for an unusable request.
    std::uint64_t changeStamp() const;
    bool changedSince(std::uint64_t stamp, const CaptureConfig& config) const;

    // The screen whose frame contains the point; a point on a screen's top edge belongs to it.
    std::optional<ScreenInfo> screen(Point containing) const;

    // The screen the user works on: the one showing most of the window with the keyboard focus,
    // or, when none of ours has it, the one under the pointer; the primary screen when neither
    // names one. Nothing without screens.
    std::optional<ScreenInfo> mainScreen() const;

    // Points per inch of the screen under the mouse.
    double pointsPerInch() const;

    // Screen coordinates to capture coordinates (y down from the primary screen's top edge).
    Point quartzPoint(Point from) const;

    // Whole-numbered sizes, odd for zoom 2 and more so that the centre pixel has a middle column and row.
    static Rect oddCaptureSize(Rect rect, std::int64_t zoom);

    // The rectangle, in capture coordinates, that captureImage() reads for the request; nothing
    // for an unusable request.
    std::optional<Rect> captureRect(const CaptureConfig& config) const;

private:
    ScreenService() = default;
    // With the screens read once per call.
    std::optional<Rect> captureRect(const CaptureConfig& config, const std::vector<ScreenInfo>& screens) const;
    bool onSomeScreen(const Rect& captureRect, const std::vector<ScreenInfo>& screens) const;
    double scaleAt(Point screenPoint, const std::vector<ScreenInfo>& screens) const;
};

// The centre of the first device pixel of the point's whole-point cell, on the chosen axes.
Point pixelCenter(Point point, PixelSnapAxis kind, double scale);

// The rectangle with its origin floored on the chosen axes, when the scale is exactly 1.
Rect flooredPoint(Rect rect, PixelSnapAxis kind, double scale);

} // namespace solvandra
