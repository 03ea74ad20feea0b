/*
 * A focusable tab label that paints a rounded fill while selected and runs its action on a
 * completed left click or on keyboard activation.
 */
#include "preferences/TabItem.h"

#include "common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace solvandra {

TabItem::TabItem(const ViewEnvironment& environment, const QString& title, std::function<void()> action,
                 QWidget* parent)
    : FocusableView(environment, parent), label_(new QLabel(title)), action_(std::move(action))
{
    label_->setTextFormat(Qt::PlainText);
    // The label lets mouse events through, so a press anywhere in the tab reaches this widget.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    layout->addWidget(label_);
    // Never truncated or wrapped: the label keeps its natural size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QString TabItem::title() const { return label_->text(); }

void TabItem::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

QColor TabItem::fillColor() const
{
    if (!selected_)
        return Qt::transparent;
    // The fill follows the window's active state in the environment, so the selected tab changes
    // colour when the window is not key.
    return environment().isWindowActive ? colors().primary : colors().secondaryControl;
}

void TabItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    paintFocusRing(painter, QRectF(rect()), Theme::cornerRadius);
}

void TabItem::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    // Only a left press is accepted; other buttons' presses pass on to the parent.
    event->setAccepted(pressed_);
}

void TabItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the left button is released inside the tab after a left press on
    // it; releasing outside cancels it.
    const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked && action_)
        action_();
}

void TabItem::activate()
{
    if (action_)
        action_();
}

} // namespace solvandra
