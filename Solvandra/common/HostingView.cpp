#include "common/HostingView.h"

#include <QNativeGestureEvent>

namespace solvandra {

ImmediatelyRespondingHostingView::ImmediatelyRespondingHostingView(QWidget* parent)
    : QWidget(parent)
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

bool ImmediatelyRespondingHostingView::event(QEvent* event)
{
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
