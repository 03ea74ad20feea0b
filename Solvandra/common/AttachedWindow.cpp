#include "common/AttachedWindow.h"

#include "common/WindowPlacer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPropertyAnimation>

#include <algorithm>

namespace solvandra {

AttachedWindow::AttachedWindow(const Rect& frame) : AttachedWindow(frame, WindowStyleMask::borderless) {}

AttachedWindow::AttachedWindow(const Rect& contentRect, std::uint64_t styleMask)
    : FloatingWindow(contentRect, styleMask)
{
    AttachedWindow::setup();
}

void AttachedWindow::setup()
{
    FloatingWindow::setup();
    setCollectionBehavior(collectionBehavior() & ~WindowCollectionBehavior::participatesInCycle);
    setStyleMask(styleMask() & ~WindowStyleMask::resizable);
    // attach() replaces it by the parent's level.
    setWindowLevel(FloatingWindow::level);
    setPanel();
    updateWindowFlags();
}

Point AttachedWindow::origin(AnchorSide side, const Rect& parent, Size window, Point offset)
{
    // x = P.minX + P.width·a − W.width·b, y = P.minY + P.height·c − W.height·d
    double a = 0, b = 0, c = 0, d = 0;
    switch (side) {
    case AnchorSide::left:
        a = 0, b = 1, c = 1, d = 1;
        break;
    case AnchorSide::right:
        a = 1, b = 0, c = 1, d = 1;
        break;
    case AnchorSide::top:
        a = 0, b = 0, c = 1, d = 0;
        break;
    case AnchorSide::bottom:
        a = 0, b = 0, c = 0, d = 1;
        break;
    }
    return {parent.minX() + parent.width() * a - window.width * b + offset.x,
            parent.minY() + parent.height() * c - window.height * d + offset.y};
}

namespace {

AnchorSide opposite(AnchorSide side)
{
    switch (side) {
    case AnchorSide::left:
        return AnchorSide::right;
    case AnchorSide::right:
        return AnchorSide::left;
    case AnchorSide::top:
        return AnchorSide::bottom;
    case AnchorSide::bottom:
        return AnchorSide::top;
    }
    return side;
}

bool isHorizontal(AnchorSide side) { return side == AnchorSide::left || side == AnchorSide::right; }

// Whether the frame leaves the area on the side of the parent it sits on.
bool leavesOnItsSide(AnchorSide side, const Rect& frame, const Rect& area)
{
    switch (side) {
    case AnchorSide::left:
        return frame.minX() < area.minX();
    case AnchorSide::right:
        return frame.maxX() > area.maxX();
    case AnchorSide::top:
        return frame.maxY() > area.maxY();
    case AnchorSide::bottom:
        return frame.minY() < area.minY();
    }
    return false;
}

// Whether the frame lies on the area across the side it sits on (left to right for a panel
// on the left or right, bottom to top for one above or below).
bool fitsAcross(AnchorSide side, const Rect& frame, const Rect& area)
{
    if (isHorizontal(side))
        return frame.minX() >= area.minX() && frame.maxX() <= area.maxX();
    return frame.minY() >= area.minY() && frame.maxY() <= area.maxY();
}

// The least move along each axis that puts the frame on the area; one larger than the area keeps
// its left and top edges on it.
double keptOn(double min, double length, double areaMin, double areaMax, bool keepMaxEdge)
{
    if (length > areaMax - areaMin)
        return keepMaxEdge ? areaMax - length : areaMin;
    return std::clamp(min, areaMin, areaMax - length);
}

} // namespace

Rect AttachedWindow::frameBeside(AnchorSide side, const Rect& parentFrame, Size windowSize, Point offset,
                                 const Rect& area)
{
    Rect frame(origin(side, parentFrame, windowSize, offset), windowSize);
    if (area.isEmpty()
        || (frame.minX() >= area.minX() && frame.maxX() <= area.maxX() && frame.minY() >= area.minY()
            && frame.maxY() <= area.maxY()))
        return frame;
    if (leavesOnItsSide(side, frame, area)) {
        const Point mirrored = isHorizontal(side) ? Point{-offset.x, offset.y} : Point{offset.x, -offset.y};
        const Rect flipped(origin(opposite(side), parentFrame, windowSize, mirrored), windowSize);
        if (fitsAcross(side, flipped, area))
            frame = flipped;
    }
    return {keptOn(frame.minX(), frame.width(), area.minX(), area.maxX(), false),
            keptOn(frame.minY(), frame.height(), area.minY(), area.maxY(), true), frame.width(), frame.height()};
}

Rect AttachedWindow::frameBeside(const Rect& parentFrame) const
{
    const Size size{double(width()), double(height())};
    const auto area = WindowPlacer::areaOf(parentFrame);
    return frameBeside(side, parentFrame, size, offset, area.value_or(Rect{}));
}

Rect AttachedWindow::frameNextTo(const Rect& parentFrame) const
{
    const Size size{double(width()), double(height())};
    return {origin(side, parentFrame, size, offset), size};
}

void AttachedWindow::attach(FloatingWindow* parent)
{
    if (isAttached() || !parent)
        return;
    setWindowOpacity(0);
    setWindowLevel(parent->windowLevel());
    parent->addChildWindow(this);
    orderFront(); // above the parent, which it now belongs to
    observeParent(parent);
    positionWindow();
    fade(1);
}

void AttachedWindow::detach()
{
    if (!isAttached())
        return;
    setWindowOpacity(1);
    fade(0);
    QPointer<AttachedWindow> self(this);
    QPointer<FloatingWindow> parent(parentWindow());
    // The animation belongs to this window, so the completion never runs once it is gone.
    QObject::connect(fade_, &QPropertyAnimation::finished, this, [self, parent] {
        if (!self)
            return;
        self->stopObserving();
        if (parent)
            parent->removeChildWindow(self);
        self->orderOut();
    });
}

void AttachedWindow::observeParent(FloatingWindow* parent)
{
    stopObserving();
    if (!parent)
        return;
    observed_ = parent;
    parent->installEventFilter(this);
    // A parent freed without closing takes its panels off the screen at once.
    parentDestroyed_ = QObject::connect(parent, &QObject::destroyed, this, [this] {
        if (fade_)
            fade_->stop();
        observed_ = nullptr;
        orderOut();
    });
}

void AttachedWindow::stopObserving()
{
    if (observed_)
        observed_->removeEventFilter(this);
    QObject::disconnect(parentDestroyed_);
    observed_ = nullptr;
}

void AttachedWindow::positionWindow()
{
    FloatingWindow* parent = parentWindow();
    if (!parent)
        return;
    setFrameOrigin(frameBeside(parent->frame()).origin);
}

void AttachedWindow::fade(double to)
{
    if (fade_)
        fade_->stop();
    fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_->setDuration(fadeMilliseconds);
    fade_->setEndValue(to);
    fade_->start(QAbstractAnimation::DeleteWhenStopped);
}

void AttachedWindow::keyPressEvent(QKeyEvent* event)
{
    // The tool's shortcuts live in the parent window: its own key handling gets the press, once.
    event->accept();
    FloatingWindow* parent = parentWindow();
    if (!parent)
        return;
    QWidget* receiver = parent->focusWidget() ? parent->focusWidget() : parent;
    QCoreApplication::sendEvent(receiver, event);
    event->accept();
}

void AttachedWindow::resizeEvent(QResizeEvent* event)
{
    FloatingWindow::resizeEvent(event);
    positionWindow(); // the panel re-anchors when its content changes its size
}

bool AttachedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == observed_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            positionWindow();
            break;
        case QEvent::Close:
            detach();
            break;
        default:
            break;
        }
    }
    return FloatingWindow::eventFilter(watched, event);
}

} // namespace solvandra
