/*
 * Draws a pixel grid over the view. lines() places rectangles one device pixel thick every whole
 * zoom step outward from the centre. gridImage() rasterises them at the device scale and then
 * applies the colour's alpha once. Cache keeps the last image until the size, centre, zoom step,
 * scale or colour changes. paintEvent lays the cached image at the origin; setZoom repaints only
 * on a change, and the view lets the mouse through.
 */
#include "common/PixelGridView.h"

#include "common/Theme.h"

#include <QPainter>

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
    // No lines below zoom 1 or for a non-finite zoom; !(scale > 0) also rejects a NaN scale.
    if (!std::isfinite(zoom) || zoom < 1 || !(scale > 0))
        return result;
    // The spacing is whole points: a zoom of 3.7 gives a step of 3.
    const double step = std::trunc(zoom);
    // One device pixel thick: at scale 2 that is 0.5 points.
    const double thickness = 1 / scale;
    // Only at scale 1 are the positions floored onto whole pixels.
    const auto snap = [scale](double value) { return scale == 1 ? std::floor(value) : value; };
    // Enough lines to pass each edge: a width of 100 with a step of 3 gives ceil(16.67) = 17, so
    // offsets run up to 51 points on each side of centre + 1.5.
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

QImage PixelGridView::gridImage(QSizeF size, QPointF centre, double zoom, double scale, const QColor& color)
{
    // The lines go opaque into a layer of their own, which is then laid down at the colour's
    // opacity: crossings and coinciding lines get the colour once, as one filled path would give
    // it, for a small part of what filling a path of a few hundred rectangles costs.
    const QSize pixels(int(std::ceil(std::max(0.0, size.width()) * scale)),
                       int(std::ceil(std::max(0.0, size.height()) * scale)));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    // A zero size, or an image that cannot be allocated, comes back as a null image.
    if (layer.isNull())
        return layer;
    // With the pixel ratio set, the painter works in points, like lines().
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    QColor opaque = color;
    opaque.setAlphaF(1);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto& line : lines(size, centre, zoom, scale))
            painter.fillRect(line, opaque);
    }
    // A fully opaque colour needs no fading pass.
    if (color.alphaF() >= 1)
        return layer;
    QImage faded(layer.size(), QImage::Format_ARGB32_Premultiplied);
    faded.setDevicePixelRatio(scale);
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(color.alphaF());
        painter.drawImage(QPointF(0, 0), layer);
    }
    return faded;
}

const QImage& PixelGridView::Cache::image(QSizeF size, QPointF centre, double zoom, double scale, const QColor& color)
{
    const double step = std::trunc(zoom);
    // The key holds the truncated zoom, so zooms of 3.2 and 3.9 share one image, just as they
    // share one spacing.
    if (image_.isNull() || size_ != size || centre_ != centre || step_ != step || scale_ != scale || color_ != color) {
        image_ = gridImage(size, centre, zoom, scale, color);
        size_ = size;
        centre_ = centre;
        step_ = step;
        scale_ = scale;
        color_ = color;
    }
    return image_;
}

void PixelGridView::paintEvent(QPaintEvent*)
{
    const QRectF bounds(rect());
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0),
                      cache_.image(bounds.size(), bounds.center(), zoom_, devicePixelRatioF(), lineColor()));
}

} // namespace solvandra
