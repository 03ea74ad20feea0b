/*
 * Implements the two-segment switch. The constructor lays the two labels side by side in padded
 * segments and redraws whenever the bound value changes. tap() inverts the binding. paintEvent
 * draws the control background, then the selected fill behind the segment that matches the value,
 * recolouring each label for the fill under it.
 */
#include "touchbar/TouchBarSwitch.h"

#include "common/Theme.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace solvandra {

TouchBarSwitch::TouchBarSwitch(const ViewEnvironment& environment, Binding<bool> isOn, QWidget* falseLabel,
                               QWidget* trueLabel, QWidget* parent)
    : TouchBarTappable(environment, parent), isOn_(std::move(isOn)), falseLabel_(falseLabel), trueLabel_(trueLabel)
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* label : {falseLabel_, trueLabel_}) {
        // Labels let mouse events through, so every press lands on the switch and becomes a tap
        // there.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Each segment: the label padded left and right, as high as the switch.
        QWidget* segment = touchbar::row({label}, 0, segmentPadding);
        segment->setFixedHeight(touchbar::height);
        layout->addWidget(segment, 0, Qt::AlignVCenter);
    }
    // A binding without observe gets no observation, so the switch redraws only when Qt repaints
    // it for other reasons.
    if (isOn_.observe)
        observation_ = isOn_.observe([this](const bool&) { update(); });
}

QColor TouchBarSwitch::segmentFill(bool standsFor) const
{
    // Only the segment whose value equals the current one gets the selected colour; the other
    // stays transparent and shows the control fill.
    return standsFor == isOn() ? colors().touchBarSelectedControl : QColor(Qt::transparent);
}

// The binding is read at the tap, so a value changed elsewhere since the last paint is still
// inverted correctly.
void TouchBarSwitch::tap() { isOn_.set(!isOn_.get()); }

QSize TouchBarSwitch::sizeHint() const
{
    int width = 0;
    // Labels 40 and 30 wide give 40 + 16 + 30 + 16 = 102; the layout spacing is 0, so nothing is
    // added between the segments.
    for (const QWidget* label : {falseLabel_, trueLabel_})
        width += label->sizeHint().width() + 2 * segmentPadding;
    return {width, touchbar::height};
}

void TouchBarSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors().touchBarControl);
    painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    for (bool standsFor : {false, true}) {
        QWidget* label = standsFor ? trueLabel_ : falseLabel_;
        const QColor fill = segmentFill(standsFor);
        // Each label's colour is chosen against what is actually under it: the selected fill, or
        // the control colour where the fill is transparent.
        const QColor under = fill.alpha() > 0 ? fill : colors().touchBarControl;
        touchbar::setLabelColor(label, touchbar::labelColor(under, colors().text));
        if (fill.alpha() == 0)
            continue;
        painter.setBrush(fill);
        // The segment is the label's parent made by touchbar::row, so its geometry is the
        // rectangle to fill.
        painter.drawRoundedRect(QRectF(label->parentWidget()->geometry()), Theme::cornerRadius, Theme::cornerRadius);
    }
}

} // namespace solvandra
