/*
 * Draws and drives a clickable frame around a content widget, which is made transparent to the
 * mouse so that the container handles hover, press and release itself. Painting reads the
 * selection, hover, enabled and window-active state through fillColor and outlineColor. A click
 * counts when a left press and its release both land inside the rounded shape while enabled, and
 * activate gives the keyboard the same enabled check. environmentDidChange adds or removes a
 * half-opacity effect as the enabled state flips.
 */
#include "common/ButtonContainer.h"

#include "common/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>

namespace solvandra {

ButtonContainer::ButtonContainer(const ViewEnvironment& environment, QWidget* content, std::function<void()> action,
                                 bool isSelected, QColor baseColor, QWidget* parent)
    : FocusableView(environment, parent),
      content_(content),
      action_(std::move(action)),
      isSelected_(isSelected),
      baseColor_(baseColor)
{
    auto* layout = new QHBoxLayout(this);
    // Each side gets 3 (2 content padding plus 1 outline padding). The fill is inset by 1, and the
    // 2-wide outline, centred on the view's edge, covers that 1-pixel ring inside it.
    const int margin = contentPadding + outlinePadding;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    if (content_) {
        // The container takes every click and hover; the content only shows.
        content_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content_);
        applyEnvironment(content_, this->environment());
    }
    // Runs once at construction, so a control built while disabled shows half opacity from the
    // start.
    environmentDidChange();
}

void ButtonContainer::setSelected(bool selected)
{
    isSelected_ = selected;
    update();
}

void ButtonContainer::setBaseColor(QColor color)
{
    baseColor_ = color;
    update();
}

QColor ButtonContainer::selectionColor() const
{
    const auto& c = colors();
    return environment().isWindowActive ? c.primary : c.secondaryControl;
}

QColor ButtonContainer::hoverColor() const
{
    return environment().isEnabled && environment().isWindowActive ? selectionColor() : QColor(Qt::transparent);
}

QColor ButtonContainer::fillColor() const { return isSelected_ ? selectionColor() : baseColor_; }

QColor ButtonContainer::outlineColor() const { return isHovering_ ? hoverColor() : QColor(Qt::transparent); }

bool ButtonContainer::hits(QPointF position) const
{
    // The hit shape has the outline's rounding (cornerRadius + 2) over the whole rect, so a click
    // in a corner outside that rounding is ignored.
    const double radius = Theme::cornerRadius + 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    return shape.contains(position);
}

void ButtonContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    const double inner = outlinePadding;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inner, inner, -inner, -inner), Theme::cornerRadius,
                            Theme::cornerRadius);

    // The outline is centred on the view's edge: its outer half falls outside the view.
    const QColor outline = outlineColor();
    if (outline.alpha() > 0) {
        QPen pen(outline, outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius + 2, Theme::cornerRadius + 2);
    }
    paintFocusRing(painter, QRectF(rect()), Theme::cornerRadius + 1);
}

void ButtonContainer::updateHover()
{
    const bool hovering = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
    if (hovering == isHovering_)
        return;
    isHovering_ = hovering;
    update();
}

void ButtonContainer::enterEvent(QEnterEvent*)
{
    isHovering_ = true;
    update();
}

void ButtonContainer::leaveEvent(QEvent*)
{
    isHovering_ = false;
    // A press that leaves the view is dropped, so a release after coming back inside runs no
    // action.
    isPressed_ = false;
    update();
}

void ButtonContainer::mousePressEvent(QMouseEvent* event)
{
    // A disabled subtree takes no clicks.
    isPressed_ = event->button() == Qt::LeftButton && environment().isEnabled && hits(event->position());
    event->setAccepted(isPressed_);
}

void ButtonContainer::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = isPressed_ && event->button() == Qt::LeftButton && hits(event->position());
    isPressed_ = false;
    // Enabled is checked again because the environment may change between the press and the
    // release.
    if (tapped && environment().isEnabled && action_)
        action_();
}

void ButtonContainer::activate()
{
    if (environment().isEnabled && action_)
        action_();
}

void ButtonContainer::environmentDidChange()
{
    if (!environment().isEnabled && !opacityEffect_) {
        opacityEffect_ = new QGraphicsOpacityEffect(this);
        opacityEffect_->setOpacity(0.5);
        setGraphicsEffect(opacityEffect_);
    } else if (environment().isEnabled && opacityEffect_) {
        setGraphicsEffect(nullptr); // deletes the effect
        opacityEffect_ = nullptr;
    }
    FocusableView::environmentDidChange();
}

} // namespace solvandra
