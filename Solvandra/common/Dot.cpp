/*
 * Paints a filled 6-point circle centred in the widget, whatever size the widget is given, in a
 * colour that depends on whether the window is active.
 */
#include "common/Dot.h"

#include "common/Theme.h"

#include <QPainter>

namespace solvandra {

Dot::Dot(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor Dot::fillColor() const { return environment().isWindowActive ? colors().primary : colors().secondaryControl; }

void Dot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    const QRectF circle(0, 0, diameter, diameter);
    // Shifts the circle so that its centre meets the widget's: in a 14 × 6 widget it starts at x =
    // 4.
    painter.drawEllipse(circle.translated(QRectF(rect()).center() - circle.center()));
}

} // namespace solvandra
