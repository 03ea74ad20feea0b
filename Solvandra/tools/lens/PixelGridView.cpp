/*
 * Draws the pixel grid over the magnified image as thin filled rectangles. setZoom keeps the zoom
 * and repaints only when it changes. Each paint passes the widget's size, centre and device pixel
 * ratio to the static draw, which fills the rectangles that lines computes. The view lets every
 * mouse event through to what lies beneath.
 */
#include "tools/lens/PixelGridView.h"

#include "common/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace solvandra {

PixelGridView::PixelGridView(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PixelGridView::setZoom(double zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    update();
}

QColor PixelGridView::lineColor() const { return colors().gridLine; }

std::vector<QRectF> PixelGridView::lines(QSizeF size, QPointF centre, double zoom, double scale)
{
    std::vector<QRectF> result;
    // A non-finite zoom, a zoom below 1, or a scale that is not positive (NaN included) gives no
    // lines.
    if (!std::isfinite(zoom) || zoom < 1 || !(scale > 0))
        return result;
    // Lines sit one whole zoom step apart, starting half a step from the centre. Example: width
    // 100, centre 50, zoom 10.7 gives step 10 and columns ceil(50 / 10) = 5, so vertical lines
    // fall at 55 ± 0, 10 … 50, from 5 to 105; i = 0 adds 55 twice.
    const double step = std::trunc(zoom);
    // Each line is one device pixel wide; at scale 1 positions are floored to whole pixels.
    const double thickness = 1 / scale;
    const auto snap = [scale](double value) { return scale == 1 ? std::floor(value) : value; };
    const auto columns = static_cast<long long>(std::ceil(std::max(0.0, size.width()) * 0.5 / step));
    for (long long i = 0; i <= columns; ++i) {
        const double offset = static_cast<double>(i) * step;
        result.emplace_back(snap(centre.x() + step / 2 - offset), 0, thickness, size.height());
        result.emplace_back(snap(centre.x() + step / 2 + offset), 0, thickness, size.height());
    }
    const auto rows = static_cast<long long>(std::ceil(std::max(0.0, size.height()) * 0.5 / step));
    for (long long j = 0; j <= rows; ++j) {
        const double offset = static_cast<double>(j) * step;
        result.emplace_back(0, snap(centre.y() + step / 2 - offset), size.width(), thickness);
        result.emplace_back(0, snap(centre.y() + step / 2 + offset), size.width(), thickness);
    }
    return result;
}

void PixelGridView::draw(QPainter& painter, QSizeF size, QPointF centre, double zoom, double scale, const QColor& color)
{
    QPainterPath path;
    // Winding fill keeps overlapping rectangles filled instead of letting them cancel out,
    // including the doubled centre line and every crossing.
    path.setFillRule(Qt::WindingFill);
    for (const auto& line : lines(size, centre, zoom, scale))
        path.addRect(line);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
}

void PixelGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    draw(painter, bounds.size(), bounds.center(), zoom_, devicePixelRatioF(), lineColor());
}

} // namespace solvandra
