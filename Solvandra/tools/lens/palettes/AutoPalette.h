#pragma once

#include "base/Cancellable.h"
#include "base/Geometry.h"
#include "base/Published.h"
#include "services/Color.h"
#include "services/ColorSpaceType.h"
#include "services/SelectionHandler.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class AutoPaletteWindow;

// The automatic palette: the user drags out an area of the screen and gets up to eight of its
// colours. One shared controller opens the selection window over the screen under the mouse,
// moves it to whichever screen the mouse enters, captures the area below the window when the
// drag ends, and shrinks and quantises the capture on a background thread; the colours come back
// on the main thread.
class AutoPalette {
public:
    using Colors = std::vector<Color>;

    // A capture of at most this many pixels across (landscape) or down (portrait or square)
    // goes to the quantiser.
    static constexpr int maximumLandscapeWidth = 200;
    static constexpr int maximumPortraitHeight = 150;

    static AutoPalette& shared();

    ObjectWillChange objectWillChange;
    // True from start() until the colours are handed back or the selection ends without a capture.
    Published<bool> isActive{false, &objectWillChange};
    // The drag, in the selection view's points (origin top left, y down).
    Published<SelectionHandler> selector{{}, &objectWillChange};

    // Opens the selection window; ignored while one extraction runs. onStart runs on the main
    // thread once the area has been captured; onComplete then gets the colours (zero to eight),
    // on a later pass of the main run loop. Neither runs for a cancelled selection. With a colour
    // space the shrunk capture is converted into it before quantising; without one (native) it is
    // quantised as captured. When no screen lies under the pointer nothing opens and the
    // controller stays idle.
    void start(std::optional<ColorSpaceType> colorSpace, std::function<void()> onStart,
               std::function<void(Colors)> onComplete);

    // The selection view's drag: its start and current location.
    void updateSelection(Point start, Point current);
    // The mouse subscription's sink: the window moves to the frame of the screen under `location`.
    void followMouse(Point location);
    // Closes the selection window and stops following the mouse.
    void close();

    // The selection window while one is open.
    AutoPaletteWindow* window() const { return window_.get(); }

    // The size the capture is shrunk to: at most 200 wide when landscape, else at most 150 high,
    // each side rounded (halves away from zero) and at least one pixel.
    static QSize targetSize(QSize captured);
    // The background job: shrink, convert into the colour space when one is given, quantise.
    static Colors quantizeJob(const QImage& image, QSize size, std::optional<ColorSpaceType> colorSpace);
    // Runs the job on a background thread and hands its colours to `completion` on the main thread.
    static void quantizeInBackground(const QImage& image, std::optional<ColorSpaceType> colorSpace,
                                     std::function<void(Colors)> completion);

private:
    AutoPalette() = default;
    // The window's hand-off: the area in screen points, or none when the user cancelled.
    void handleSelection(std::optional<Rect> area, std::optional<ColorSpaceType> colorSpace,
                         std::function<void()> onStart, std::function<void(Colors)> onComplete);

    struct DeleteLater {
        void operator()(AutoPaletteWindow* window) const;
    };
    std::unique_ptr<AutoPaletteWindow, DeleteLater> window_;
    Cancellable mouseSubscription_;
};

} // namespace solvandra
