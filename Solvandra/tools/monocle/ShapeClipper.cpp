#include "tools/monocle/ShapeClipper.h"

#include "common/Theme.h"

#include <QPainter>

namespace solvandra {

double ShapeClipper::cornerRadius(MonocleShape shape, Size size)
{
    return shape == MonocleShape::circle ? size.height / 2 : Theme::cornerRadius;
}

QPainterPath ShapeClipper::outline(const QRectF& frame, double radius)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(frame, radius, radius);
    return path;
}

QColor ShapeClipper::outlineColor(const BaseColorTheme& colors, bool isPinned, bool isActive)
{
    if (isPinned)
        return colors.background;
    return isActive ? colors.primary : colors.secondaryControl;
}

void ShapeClipper::draw(QPainter& painter, const QRectF& frame, double radius, const QColor& color,
                        const std::function<void(QPainter&)>& content)
{
    const QPainterPath path = outline(frame, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip itself has hard edges; the outline drawn over it covers them.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(frame.topLeft());
    if (content)
        content(painter);
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace solvandra
