/*
 * Draws a check box inset by ringMargin on every side and, while it holds keyboard focus, strokes
 * a rounded ring in the window-text colour round the whole widget instead of the style's own focus
 * mark. The size hints grow by the same margins so the ring has room, and the whole widget counts
 * as a hit, so a click in the margin still toggles.
 */
#include "common/CheckBox.h"

#include "common/FocusableView.h"
#include "common/Theme.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace solvandra {

CheckBox::CheckBox(const QString& title, QWidget* parent) : QCheckBox(title, parent) {}

QSize CheckBox::sizeHint() const { return QCheckBox::sizeHint() + QSize(2 * ringMargin, 2 * ringMargin); }

QSize CheckBox::minimumSizeHint() const { return QCheckBox::minimumSizeHint() + QSize(2 * ringMargin, 2 * ringMargin); }

bool CheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void CheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(ringMargin, ringMargin, -ringMargin, -ringMargin);
    // The style's own focus mark is a dotted or faint line: the ring below takes its place.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_CheckBox, option);
    if (!hasFocus())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = FocusableView::focusRingWidth;
    painter.setPen(QPen(palette().color(QPalette::WindowText), width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half its width keeps the whole stroke inside
    // rect(); without it, half the ring would be clipped at the edges.
    const double inset = width / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Theme::cornerRadius,
                            Theme::cornerRadius);
}

} // namespace solvandra
