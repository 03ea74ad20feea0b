#pragma once

#include "base/Geometry.h"

#include <QPointF>
#include <QRectF>

namespace solvandra {

// The one converter between the application's screen points (origin at the bottom left of the
// primary screen, y up) and Qt's global coordinates (origin at the top left of the virtual
// desktop, y down). The primary screen need not sit at Qt's origin.
class ScreenCoordinates {
public:
    // primaryGeometry: the primary screen's full frame in Qt global coordinates.
    explicit ScreenCoordinates(QRectF primaryGeometry) : primary_(primaryGeometry) {}

    // The converter for the screens the application sees now (a 0-sized primary when none).
    static ScreenCoordinates current();

    QPointF toQt(Point p) const { return {primary_.left() + p.x, primary_.top() + primary_.height() - p.y}; }
    Point fromQt(QPointF p) const { return {p.x() - primary_.left(), primary_.top() + primary_.height() - p.y()}; }

    QRectF toQt(const Rect& r) const
    {
        const Rect s = r.standardized();
        return {primary_.left() + s.minX(), primary_.top() + primary_.height() - s.maxY(), s.width(), s.height()};
    }
    Rect fromQt(const QRectF& r) const
    {
        const QRectF n = r.normalized();
        return {n.left() - primary_.left(), primary_.top() + primary_.height() - n.bottom(), n.width(), n.height()};
    }

private:
    QRectF primary_;
};

} // namespace solvandra
