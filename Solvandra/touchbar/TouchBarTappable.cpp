/*
 * Turns mouse events into taps: a press records whether it counts, and the release calls tap()
 * only for a counted left press that ends inside the widget.
 */
#include "touchbar/TouchBarTappable.h"

#include <QMouseEvent>

#include <utility>

namespace solvandra {

void TouchBarTappable::mousePressEvent(QMouseEvent* event)
{
    held_ = event->button() == Qt::LeftButton && environment().isEnabled;
    event->setAccepted(held_);
    update();
}

void TouchBarTappable::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // held_ is cleared before tap() runs, so code in tap() sees no press held.
    const bool wasHeld = std::exchange(held_, false);
    update();
    event->accept();
    if (wasHeld && inside && event->button() == Qt::LeftButton)
        tap();
}

} // namespace solvandra
