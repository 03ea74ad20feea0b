/*
 * Holds a window's clickable area as either an "every click" flag or lists of rectangles and
 * polygons. add() ignores shapes once the flag is set. contains() tests a point against the
 * shapes. deviceRects() scales the shapes to device pixels and unites them into rectangles that do
 * not overlap.
 */
#include "platform/ClickRegion.h"

#include <QRegion>
#include <QTransform>

namespace solvandra {

ClickRegion ClickRegion::all()
{
    ClickRegion region;
    region.all_ = true;
    return region;
}

ClickRegion& ClickRegion::add(const QRectF& rect)
{
    // Normalising turns QRectF(10,10,-4,-4) into (6,6,4,4). Rectangles with no area are dropped.
    if (!all_ && !rect.normalized().isEmpty())
        rects_.push_back(rect.normalized());
    return *this;
}

ClickRegion& ClickRegion::add(const QPolygonF& polygon)
{
    // Fewer than three points enclose no area.
    if (!all_ && polygon.size() >= 3)
        polygons_.push_back(polygon);
    return *this;
}

ClickRegion& ClickRegion::add(const QPainterPath& path)
{
    if (all_)
        return *this;
    QPainterPath filled = path;
    // With the winding rule, overlapping subpaths are filled. Each fill polygon goes through
    // add(), so degenerate ones are dropped.
    filled.setFillRule(Qt::WindingFill);
    for (const QPolygonF& polygon : filled.toFillPolygons())
        add(polygon);
    return *this;
}

bool ClickRegion::contains(QPointF point) const
{
    if (all_)
        return true;
    for (const QRectF& rect : rects_) {
        if (rect.contains(point))
            return true;
    }
    for (const QPolygonF& polygon : polygons_) {
        if (polygon.containsPoint(point, Qt::WindingFill))
            return true;
    }
    return false;
}

std::vector<QRect> ClickRegion::deviceRects(double scale) const
{
    std::vector<QRect> result;
    // !(scale > 0) also refuses NaN.
    if (all_ || !(scale > 0))
        return result;
    std::vector<QRegion> parts;
    parts.reserve(rects_.size() + polygons_.size());
    for (const QRectF& rect : rects_)
        parts.emplace_back(
            QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale).toAlignedRect());
    const QTransform toDevice = QTransform::fromScale(scale, scale);
    for (const QPolygonF& polygon : polygons_) {
        // Pixels whose centres lie inside; a polygon's vertices fall on whole pixels.
        parts.emplace_back(toDevice.map(polygon).toPolygon(), Qt::WindingFill);
    }
    // United in pairs, round after round: adding thousands of shapes to one growing region one
    // by one takes time of the square of their number.
    while (parts.size() > 1) {
        std::vector<QRegion> united;
        united.reserve(parts.size() / 2 + 1);
        // An odd part is carried to the next round, so 5 parts become 3, then 2, then 1.
        for (std::size_t i = 0; i < parts.size(); i += 2)
            united.push_back(i + 1 < parts.size() ? parts[i].united(parts[i + 1]) : parts[i]);
        parts = std::move(united);
    }
    if (!parts.empty()) {
        for (const QRect& rect : parts.front())
            result.push_back(rect);
    }
    return result;
}

} // namespace solvandra
