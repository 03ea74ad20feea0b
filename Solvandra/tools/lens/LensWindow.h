#pragma once

#include "common/FloatingWindow.h"
#include "tools/lens/LensStore.h"
#include "touchbar/TouchBarProvider.h"

#include <QString>

#include <memory>
#include <vector>

class QKeyEvent;

namespace solvandra {

class ImmediatelyRespondingHostingView;
class LensView;

// The magnifier window: borderless, white below its content, with a shadow, movable by a drag
// on the lens (until pixel selection takes the drags), resizable by its own edge grips (its
// frame has no others). The wheel zooms, keys run the Lens's actions, and while the user drags
// an edge the lens neither follows the mouse nor captures on its timer.
class LensWindow final : public FloatingWindow, public TouchBarProvider {
public:
    // How far in from the edges a press resizes rather than moves.
    static constexpr int gripThickness = 4;
    static constexpr int cornerGripSide = 8;

    LensWindow(const Rect& frame, std::shared_ptr<LensStore> store);
    ~LensWindow() override;

    // The floating configuration, then the lens window's own.
    void setup() override;

    const std::shared_ptr<LensStore>& store() const { return store_; }
    LensView* lensView() const { return lensView_; }
    ImmediatelyRespondingHostingView* contentView() const { return contentView_; }

    // The zoom after one wheel event: rounded to a whole number (halves away from zero) and kept
    // within 1 to 64.
    static double zoomAfterScroll(double zoom, double deltaY);

    // The identifiers of the lens window's bar items.
    struct TouchBarItems {
        static const QString& actions(); // zoom slider and the six switches
        static const QString& colorFormat(); // the colour group, a popover
        static const QString& colorFormatSelection(); // the format picker inside it
    };
    // The zoom and switches, a large space, then the colour group.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

    // The window's resize, as the grips report it.
    void windowDidResize();
    void windowWillStartLiveResize();
    void windowDidEndLiveResize();
    bool inLiveResize() const { return inLiveResize_; }
    // The grip along the given edges (one edge, or two for a corner); none for another set.
    QWidget* resizeGrip(Qt::Edges edges) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeGrips();

    std::shared_ptr<LensStore> store_;
    ImmediatelyRespondingHostingView* contentView_ = nullptr;
    LensView* lensView_ = nullptr;
    std::vector<QWidget*> grips_;
    bool inLiveResize_ = false;
};

} // namespace solvandra
