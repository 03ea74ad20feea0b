/*
 * Segment geometry comes from the titles' widths in the bar font, laid out left to right with no
 * gap, and paint, hit testing and the size hint all use segmentRect. The selection lives in the
 * binding: paint reads it, a completed tap writes it, and the binding's observer repaints.
 */
#include "touchbar/TouchBarPicker.h"

#include "common/Theme.h"
#include "touchbar/TouchBarContent.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace solvandra {

TouchBarPicker::TouchBarPicker(const ViewEnvironment& environment, std::vector<QString> titles, Binding<int> selection,
                               QWidget* parent)
    : EnvironmentView(environment, parent), titles_(std::move(titles)), selection_(std::move(selection))
{
    setFocusPolicy(Qt::NoFocus);
    // Without an observe function, the picker repaints only on its own events.
    if (selection_.observe)
        observation_ = selection_.observe([this](const int&) { update(); });
}

int TouchBarPicker::segmentWidth(int index) const
{
    const QFontMetrics metrics(touchbar::font());
    // Example: a title 40 px wide gives a segment 60 px wide.
    return metrics.horizontalAdvance(titles_[std::size_t(index)]) + 2 * segmentPadding;
}

QRect TouchBarPicker::segmentRect(int index) const
{
    if (index < 0 || index >= int(titles_.size()))
        return {};
    // Segment i starts at the sum of the widths before it: for widths 60, 50 and 70, segment 2
    // starts at x = 110.
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += segmentWidth(i);
    return {x, 0, segmentWidth(index), height()};
}

int TouchBarPicker::segmentAt(QPoint point) const
{
    for (int i = 0; i < int(titles_.size()); ++i) {
        if (segmentRect(i).contains(point))
            return i;
    }
    // -1 for a point outside every segment.
    return -1;
}

void TouchBarPicker::select(int index)
{
    // Out-of-range indices are ignored, so the binding's setter only sees valid indices.
    if (index >= 0 && index < int(titles_.size()))
        selection_.set(index);
}

QSize TouchBarPicker::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < int(titles_.size()); ++i)
        width += segmentWidth(i);
    return {width, touchbar::height};
}

void TouchBarPicker::paintEvent(QPaintEvent*)
{
    const auto& c = colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.touchBarControl);
    painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    painter.setFont(touchbar::font());
    // An index that matches no segment, such as one past the end, highlights none.
    const int selected = selectedIndex();
    for (int i = 0; i < int(titles_.size()); ++i) {
        const QRectF segment = segmentRect(i);
        QColor under = c.touchBarControl;
        if (i == selected) {
            under = c.touchBarSelectedControl;
            painter.setPen(Qt::NoPen);
            painter.setBrush(under);
            painter.drawRoundedRect(segment, Theme::cornerRadius, Theme::cornerRadius);
        } else if (i > 0 && i - 1 != selected) {
            // A thin divider between two unselected segments.
            QColor divider = touchbar::labelColor(c.touchBarControl, c.text);
            // Drawn at a segment's left edge only when neither it nor its left neighbour is
            // selected: with three segments and selection 0, only segment 2 gets one.
            divider.setAlphaF(0.25);
            painter.setPen(QPen(divider, 1));
            // Inset 7 px from the top and bottom.
            painter.drawLine(QPointF(segment.left(), 7), QPointF(segment.left(), height() - 7));
        }
        // The label colour is chosen against the fill beneath it.
        painter.setPen(touchbar::labelColor(under, c.text));
        painter.drawText(segment, Qt::AlignCenter, titles_[std::size_t(i)]);
    }
}

void TouchBarPicker::mousePressEvent(QMouseEvent* event)
{
    // A press counts only with the left button while the picker is enabled; otherwise pressed_
    // becomes -1.
    pressed_ =
        event->button() == Qt::LeftButton && environment().isEnabled ? segmentAt(event->position().toPoint()) : -1;
    // An unaccepted press passes on to the parent.
    event->setAccepted(pressed_ >= 0);
}

void TouchBarPicker::mouseReleaseEvent(QMouseEvent* event)
{
    const int released = segmentAt(event->position().toPoint());
    // pressed_ is reset on every release.
    const int pressed = std::exchange(pressed_, -1);
    event->accept();
    // A tap selects only when press and release land on the same segment, so sliding off cancels
    // it.
    if (pressed >= 0 && released == pressed)
        select(released);
}

} // namespace solvandra
