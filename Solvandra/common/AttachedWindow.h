#pragma once

#include "common/FloatingWindow.h"

#include <QPointer>

#include <cstdint>

class QPropertyAnimation;

namespace solvandra {

// The side of the parent window on which an attached panel sits.
enum class AnchorSide : std::uint8_t { left, right, top, bottom };

// A panel that belongs to a tool window and travels with it: attached as a child window on one
// side of its parent, it keeps its place as the parent moves or resizes, fades in when attached
// and out when detached, and passes key presses on to the parent so the tool's shortcuts keep
// working while the panel has the focus.
class AttachedWindow : public FloatingWindow {
public:
    // How long the fade in and out takes.
    static constexpr int fadeMilliseconds = 250;

    explicit AttachedWindow(const Rect& frame);
    AttachedWindow(const Rect& contentRect, std::uint64_t styleMask);

    // The floating configuration, without resizing and without window cycling.
    void setup() override;

    bool canBecomeKeyWindow() const override { return true; }

    // Where the panel sits; its owner may change both before attaching.
    AnchorSide side = AnchorSide::left;
    Point offset; // added to the computed origin

    bool isAttached() const { return parentWindow() != nullptr; }

    // Attaches to the parent and fades in; nothing when already attached (also while a detach
    // fade runs) or when parent is null.
    virtual void attach(FloatingWindow* parent);
    // Fades out; when the fade ends the panel leaves its parent and is hidden.
    virtual void detach();
    // Follows the parent's moves, resizes and closing, and its own resizes.
    virtual void observeParent(FloatingWindow* parent);
    // Places the panel beside its parent (frameBeside), on the parent's screen; nothing without a
    // parent.
    virtual void positionWindow();

    // The panel's origin (y-up screen points) beside a parent frame.
    static Point origin(AnchorSide side, const Rect& parentFrame, Size windowSize, Point offset);
    // The panel's frame beside a parent frame, kept whole on area (the parent's screen): at
    // origin() when it lies whole on the area there; else on the other side of the parent (top
    // and bottom, left and right swap, the offset mirrored) when it fits there across the side;
    // and in either case moved along as little as keeps it whole on the area.
    static Rect frameBeside(AnchorSide side, const Rect& parentFrame, Size windowSize, Point offset, const Rect& area);
    // This panel's frame beside a parent frame, on that frame's screen.
    Rect frameBeside(const Rect& parentFrame) const;
    // Where origin() puts this panel beside a parent frame, wherever the screen ends: what it
    // covers beside a window placed clear of the screen's edges.
    Rect frameNextTo(const Rect& parentFrame) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fade(double to);
    void stopObserving();

    QPointer<QPropertyAnimation> fade_;
    // Held as a plain object: while the parent is being destroyed it is no longer a FloatingWindow,
    // and its last events still reach the filter.
    QPointer<QObject> observed_;
    QMetaObject::Connection parentDestroyed_;
};

} // namespace solvandra
