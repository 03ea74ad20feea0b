/*
 * Draws a line that fills its whole rect. A fixed one-point thickness and an expanding size policy
 * let the layout stretch it along its orientation.
 */
#include "common/Divider.h"

#include "common/Theme.h"

#include <QPainter>

namespace solvandra {

Divider::Divider(const ViewEnvironment& environment, QWidget* parent) : Divider(environment, Qt::Horizontal, parent) {}

Divider::Divider(const ViewEnvironment& environment, Qt::Orientation orientation, QWidget* parent)
    : EnvironmentView(environment, parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

QColor Divider::lineColor() const
{
    QColor line = colors().text;
    // At alpha 0.15 the text colour gives a faint rule that follows the light or dark text colour.
    line.setAlphaF(0.15);
    return line;
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), lineColor());
}

} // namespace solvandra
