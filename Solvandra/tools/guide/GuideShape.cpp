/*
 * Computes a guide's geometry in window points: the line rectangle, the optional pentagon handle,
 * the two combined into one path, and the selection band.
 */
#include "tools/guide/GuideShape.h"

#include <QPolygonF>

namespace solvandra {

QRectF GuideShape::lineRect() const
{
    const double o = guideOffset;
    // Example: vertical, offset 100 in an 800-high window gives x 100 to 101, y 0 to 800.
    return type == GuideType::vertical ? QRectF(o, 0, 1, size.height) : QRectF(0, o, size.width, 1);
}

QPolygonF GuideShape::handle() const
{
    if (!hasHandle)
        return {};
    const double o = guideOffset;
    const double h = size.height;
    // Example: offset 100, height 800 gives (95,800), (95,790), tip (100,780) to (101,780),
    // (105,790), (105,800). The tip matches the 1-point line.
    if (type == GuideType::vertical)
        return QPolygonF(
            {{o - 5, h}, {o - 5, h - 10}, {o, h - 20}, {o + 1, h - 20}, {o + 5, h - 10}, {o + 5, h}, {o - 5, h}});
    return QPolygonF({{0, o - 5}, {10, o - 5}, {20, o}, {20, o + 1}, {10, o + 5}, {0, o + 5}, {0, o - 5}});
}

QPainterPath GuideShape::withHandle(const QRectF& line, const QPolygonF& handle)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The rectangle runs clockwise (on screen, y down); the handle's points are listed the same way.
    if (!line.isEmpty()) {
        path.moveTo(line.topLeft());
        path.lineTo(line.topRight());
        path.lineTo(line.bottomRight());
        path.lineTo(line.bottomLeft());
        path.closeSubpath();
    }
    if (!handle.isEmpty()) {
        path.addPolygon(handle);
        path.closeSubpath();
    }
    return path;
}

QRectF GuideSelectionShape::rect() const
{
    const double o = guideOffset;
    // The band runs offset ±5: offset 100 gives x 95 to 105, covering the line at 100 to 101.
    return type == GuideType::vertical ? QRectF(o - 5, 0, 10, size.height) : QRectF(0, o - 5, size.width, 10);
}

QPainterPath GuideSelectionShape::path() const
{
    QPainterPath path;
    path.addRect(rect());
    return path;
}

} // namespace solvandra
