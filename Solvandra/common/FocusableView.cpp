/*
 * Gives the application's self-drawn controls keyboard use. The focus policy follows whether the
 * environment takes keyboard focus and is enabled. The activation keys call activate(), and a ring
 * is painted while the control has the focus. Focus changes repaint so the ring appears and
 * disappears. Environment changes recompute the policy and pass the focus on when the control
 * stops taking it.
 */
#include "common/FocusableView.h"

#include "common/KeyboardNavigation.h"
#include "common/Theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace solvandra {

FocusableView::FocusableView(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent)
{
    // TabFocus lets only the keyboard give the focus, so a click on the control does not take it.
    setFocusPolicy(takesFocus() ? Qt::TabFocus : Qt::NoFocus);
}

bool FocusableView::takesFocus() const { return environment().takesKeyboardFocus && environment().isEnabled; }

QColor FocusableView::focusRingColor() const { return colors().text; }

void FocusableView::paintFocusRing(QPainter& painter, const QRectF& shape, double radius) const
{
    if (!hasFocus())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(focusRingColor(), focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on the path, so shrinking by half its width keeps the whole ring
    // inside shape: with width 2 each side moves in by 1.
    const double inset = focusRingWidth / 2;
    painter.drawRoundedRect(shape.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void FocusableView::keyPressEvent(QKeyEvent* event)
{
    // The focus policy can lag behind the environment, so takesFocus is checked again here.
    if (hasFocus() && takesFocus() && KeyboardNavigation::isActivationKey(*event)) {
        event->accept();
        activate();
        return;
    }
    // Ignored keys go on to the parent widgets and the window.
    event->ignore();
}

void FocusableView::focusInEvent(QFocusEvent* event)
{
    EnvironmentView::focusInEvent(event);
    // Repaints so that paintFocusRing draws or drops the ring.
    update();
}

void FocusableView::focusOutEvent(QFocusEvent* event)
{
    EnvironmentView::focusOutEvent(event);
    update();
}

void FocusableView::environmentDidChange()
{
    const bool focusable = takesFocus();
    setFocusPolicy(focusable ? Qt::TabFocus : Qt::NoFocus);
    // A control that stops taking the focus (the tour's Next on the last slide) hands it on, as a
    // disabled widget does.
    if (!focusable && hasFocus() && !KeyboardNavigation::focusNext(window(), true))
        clearFocus();
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
