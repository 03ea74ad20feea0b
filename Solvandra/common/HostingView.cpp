#include "common/HostingView.h"

#include "base/Clock.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cstdlib>

namespace solvandra {

ImmediatelyRespondingHostingView::ImmediatelyRespondingHostingView(QWidget* parent) : QWidget(parent)
{
    // On X11 a press into an inactive application's window is delivered as it is; the view only
    // takes the focus along with it.
    setFocusPolicy(Qt::StrongFocus);
}

bool ImmediatelyRespondingHostingView::swipe(double dx, double dy)
{
    if (!onSwipe)
        return false;
    onSwipe(dx, dy);
    return true;
}

bool ImmediatelyRespondingHostingView::scroll(QPoint angleDelta)
{
    if (!onSwipe || std::abs(angleDelta.x()) <= std::abs(angleDelta.y()))
        return false;
    const double now = Clock::shared().now();
    const bool startsBurst = !lastHorizontalScroll_ || now - *lastHorizontalScroll_ >= scrollBurstGap;
    lastHorizontalScroll_ = now;
    if (startsBurst)
        swipe(angleDelta.x() > 0 ? -1 : 1, 0);
    return true;
}

bool ImmediatelyRespondingHostingView::event(QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (scroll(wheel->angleDelta())) {
            wheel->accept();
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::SwipeNativeGesture) {
            // The swipe stops here either way; it is not passed on to the content's handling.
            swipe(gesture->delta().x(), gesture->delta().y());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace solvandra
