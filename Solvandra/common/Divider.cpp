#include "common/Divider.h"

#include "common/Theme.h"

#include <QPainter>

namespace solvandra {

Divider::Divider(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor Divider::lineColor() const
{
    QColor line = colors().text;
    line.setAlphaF(0.15);
    return line;
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), lineColor());
}

} // namespace solvandra
