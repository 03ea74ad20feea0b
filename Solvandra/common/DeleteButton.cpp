/*
 * A close button that draws the bundle "delete" image in a colour chosen by its state. It runs its
 * action on a completed left click, or on keyboard activation while enabled. Enter and leave
 * events track hover.
 */
#include "common/DeleteButton.h"

#include "common/Icons.h"
#include "common/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace solvandra {

DeleteButton::DeleteButton(const ViewEnvironment& environment, std::function<void()> action, QWidget* parent)
    : FocusableView(environment, parent), action_(std::move(action))
{
}

QColor DeleteButton::imageColor() const
{
    if (isHovering_)
        return hoverColor();
    // The button is all disc: with the keyboard focus the disc itself takes the accent colour.
    return hasFocus() ? colors().primary : colors().icon;
}

QSize DeleteButton::sizeHint() const { return Icons::naturalSize(imageName).toSize(); }

void DeleteButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF natural = Icons::naturalSize(imageName);
    const QImage image = Icons::templateImage(imageName, imageColor(), devicePixelRatioF(), natural);
    // A missing image gives a null QImage, and then nothing is drawn.
    if (!image.isNull())
        painter.drawImage(QPointF((width() - natural.width()) / 2, (height() - natural.height()) / 2), image);
}

void DeleteButton::enterEvent(QEnterEvent*)
{
    isHovering_ = true;
    update();
}

void DeleteButton::leaveEvent(QEvent*)
{
    isHovering_ = false;
    isPressed_ = false;
    update();
}

void DeleteButton::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted only for a left click while enabled; an ignored press passes on to the
    // parent.
    isPressed_ = event->button() == Qt::LeftButton && environment().isEnabled;
    event->setAccepted(isPressed_);
}

void DeleteButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only if the press began here and the release lands inside the button, so
    // dragging off the button cancels it. Leaving the button also clears the press.
    const bool tapped = isPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    isPressed_ = false;
    if (tapped && action_)
        action_();
}

void DeleteButton::activate()
{
    if (environment().isEnabled && action_)
        action_();
}

} // namespace solvandra
