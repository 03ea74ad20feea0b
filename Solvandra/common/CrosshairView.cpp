/*
 * Draws a magnifier's centre-pixel outline. rectangles() works out eight rectangles from the size,
 * centre, zoom and display scale, and draw() fills them as one path. paintEvent feeds draw() the
 * view's bounds, its stored zoom and its device pixel ratio. The view ignores the mouse, so events
 * reach the image beneath it.
 */
#include "common/CrosshairView.h"

#include "common/Theme.h"
#include "services/ScreenService.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace solvandra {

namespace {

QRectF floored(const QRectF& rect, PixelSnapAxis axis, double scale)
{
    // Converts to the project's Rect, snaps the axes named by axis through flooredPoint at the
    // given scale, and converts back.
    const Rect snapped = flooredPoint(Rect(rect.x(), rect.y(), rect.width(), rect.height()), axis, scale);
    return {snapped.origin.x, snapped.origin.y, snapped.size.width, snapped.size.height};
}

} // namespace

CrosshairView::CrosshairView(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CrosshairView::setZoom(double zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    update();
}

QColor CrosshairView::outlineColor() const
{
    return environment().isWindowActive ? colors().primary : colors().secondaryControl;
}

std::array<QRectF, 8> CrosshairView::rectangles(QSizeF size, QPointF centre, double zoom, double scale)
{
    // A zoom that is NaN, infinite or below 1 counts as 1, and a fractional zoom is cut to its
    // whole part. A zoom of 3.7 gives a step of 3, so in a view 100 wide each horizontal arm is
    // (100 − 3)/2 = 48.5 long.
    const double z = std::isfinite(zoom) && zoom >= 1 ? std::trunc(zoom) : 1;
    const double w = size.width();
    const double h = size.height();
    const double mx = centre.x();
    const double my = centre.y();
    return {
        floored(QRectF(0, my, (w - z) / 2, 1), PixelSnapAxis::y, scale),
        floored(QRectF(mx + z / 2, my, (w - z) / 2, 1), PixelSnapAxis::y, scale),
        floored(QRectF(mx, 0, 1, (h - z) / 2), PixelSnapAxis::x, scale),
        floored(QRectF(mx, my + z / 2, 1, (h - z) / 2), PixelSnapAxis::x, scale),
        floored(QRectF(mx - z / 2 - 1, my - z / 2 - 1, z + 3, 2), PixelSnapAxis::both, scale),
        floored(QRectF(mx - z / 2 - 1, my + z / 2, z + 3, 2), PixelSnapAxis::both, scale),
        floored(QRectF(mx - z / 2 - 1, my - z / 2 - 1, 2, z + 3), PixelSnapAxis::both, scale),
        floored(QRectF(mx + z / 2, my - z / 2 - 1, 2, z + 3), PixelSnapAxis::both, scale),
    };
}

void CrosshairView::draw(QPainter& painter, QSizeF size, QPointF centre, double zoom, double scale, const QColor& color)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& rect : rectangles(size, centre, zoom, scale))
        path.addRect(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
}

void CrosshairView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    draw(painter, bounds.size(), bounds.center(), zoom_, devicePixelRatioF(), outlineColor());
}

} // namespace solvandra
