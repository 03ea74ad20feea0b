#include "common/AttachedWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPropertyAnimation>

namespace solvandra {

AttachedWindow::AttachedWindow(const Rect& frame)
    : AttachedWindow(frame, WindowStyleMask::borderless)
{
}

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
    case AnchorSide::left: a = 0, b = 1, c = 1, d = 1; break;
    case AnchorSide::right: a = 1, b = 0, c = 1, d = 1; break;
    case AnchorSide::top: a = 0, b = 0, c = 1, d = 0; break;
    case AnchorSide::bottom: a = 0, b = 0, c = 0, d = 1; break;
    }
    return {parent.minX() + parent.width() * a - window.width * b + offset.x,
            parent.minY() + parent.height() * c - window.height * d + offset.y};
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
    setFrameOrigin(origin(side, parent->frame(), Size{double(width()), double(height())}, offset));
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
