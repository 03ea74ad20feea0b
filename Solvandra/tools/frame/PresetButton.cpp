/*
 * A button that wraps a label widget, remembers hover and press, and paints a rounded fill and
 * outline from those two states. Qt's enter, leave, press and release events set the flags and
 * schedule repaints. A left press while enabled, followed by a left release inside the button,
 * runs the action.
 */
#include "tools/frame/PresetButton.h"

#include "common/Theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace solvandra {

PresetButton::PresetButton(const ViewEnvironment& environment, QWidget* label, std::function<void()> action,
                           QWidget* parent)
    : EnvironmentView(environment, parent), label_(label), action_(std::move(action))
{
    // The padding is uneven, 8 points before the label and 20 after it, with 4 above and below.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(leadingPadding, verticalPadding, trailingPadding, verticalPadding);
    layout->setSpacing(0);
    // The button takes every click and hover; the label only shows.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_);
    applyEnvironment(label_, this->environment());
}

// Pressed wins over hovering. For a fully opaque primary colour, hovering gives alpha 0.5 and
// pressing gives 1. In any other state the fill is transparent, so only the outline shows.
QColor PresetButton::fillColor() const
{
    QColor fill = colors().primary;
    if (isPressed_)
        return fill;
    if (isHovering_) {
        fill.setAlphaF(fill.alphaF() * 0.5);
        return fill;
    }
    return Qt::transparent;
}

void PresetButton::runAction()
{
    if (action_)
        action_();
}

void PresetButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    // Everything is cut to the rounded shape, so only the inner half of the outline shows.
    painter.setClipPath(shape);
    // The fill is drawn before the outline, so the outline stays on top of it.
    painter.fillPath(shape, fillColor());
    // Of this 2-point pen, the clip leaves 1 point visible along the inside of the edge.
    QPen pen(colors().primary, outlineWidth);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void PresetButton::enterEvent(QEnterEvent* event)
{
    isHovering_ = true;
    update();
    EnvironmentView::enterEvent(event);
}

void PresetButton::leaveEvent(QEvent* event)
{
    isHovering_ = false;
    // Leaving also drops the press, so a press dragged out and released back inside runs nothing.
    isPressed_ = false;
    update();
    EnvironmentView::leaveEvent(event);
}

void PresetButton::mousePressEvent(QMouseEvent* event)
{
    // Only a left press while enabled counts; any other press is ignored, so Qt passes it on to
    // the parent.
    isPressed_ = event->button() == Qt::LeftButton && environment().isEnabled;
    event->setAccepted(isPressed_);
    update();
}

void PresetButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs a press recorded here, a left release, and a release point inside the button in
    // widget coordinates.
    const bool tapped = isPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    isPressed_ = false;
    update();
    // The state is cleared and the repaint queued before the action runs, so the action sees an
    // unpressed button.
    if (tapped)
        runAction();
}

} // namespace solvandra
