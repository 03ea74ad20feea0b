/*
 * Paints a drop shadow under its widget from a cached image. draw() blurs again only when
 * setShape() has cleared the cache, or the source's logical size or the painter's device pixel
 * ratio differs from the cached one. renderShadow() fills the rounded shape at the set opacity,
 * shifted by the shadow offset, into an image the size of the bounding rect. It then blurs the
 * alpha with Qt's blur and tints the coverage with the shadow colour. boundingRectFor() widens the
 * widget rect by the blur's reach around the offset copy, so the cached image and the painted area
 * line up.
 */
#include "common/CachedShadowEffect.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Qt's own blur, the one its drop shadow effect uses (exported by Qt Widgets, not declared in a
// public header): the cached shadow looks as the effect's did.
void qt_blurImage(QPainter* painter, QImage& blurImage, qreal radius, bool quality, bool alphaOnly, int transposed = 0);

namespace solvandra {

CachedShadowEffect::CachedShadowEffect(Shadow shadow, QObject* parent)
    : QGraphicsEffect(parent), shadow_(std::move(shadow))
{
}

void CachedShadowEffect::setShape(double cornerRadius, double opacity)
{
    if (cornerRadius == cornerRadius_ && opacity == opacity_)
        return;
    cornerRadius_ = cornerRadius;
    opacity_ = opacity;
    cached_ = false;
    update();
}

// Twice the blur radius rounded up, plus one pixel: a blur radius of 3 reaches 7, and a negative
// radius counts as 0 and reaches 1.
double CachedShadowEffect::reach() const { return std::ceil(2 * std::max(0.0, shadow_.blurRadius)) + 1; }

QRectF CachedShadowEffect::boundingRectFor(const QRectF& rect) const
{
    const double r = reach();
    return rect.united(rect.translated(shadow_.offset).adjusted(-r, -r, r, r));
}

QImage CachedShadowEffect::renderShadow(QSizeF size, double devicePixelRatio) const
{
    const QRectF shape(QPointF(0, 0), size);
    const QRectF bounds = boundingRectFor(shape);
    const QSize pixels = (bounds.size() * devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return {};
    QImage shapeImage(pixels, QImage::Format_ARGB32_Premultiplied);
    shapeImage.setDevicePixelRatio(devicePixelRatio);
    shapeImage.fill(Qt::transparent);
    {
        QPainter painter(&shapeImage);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the shape from widget coordinates into the image's, whose origin is the bounding
        // rect's top-left corner, and then by the shadow offset.
        painter.translate(-bounds.topLeft() + shadow_.offset);
        QPainterPath outline;
        outline.addRoundedRect(shape, cornerRadius_, cornerRadius_);
        painter.fillPath(outline, QColor::fromRgbF(0, 0, 0, float(opacity_)));
    }
    QImage blurred(pixels, QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(devicePixelRatio);
    blurred.fill(Qt::transparent);
    {
        QPainter painter(&blurred);
        qt_blurImage(&painter, shapeImage, shadow_.blurRadius * devicePixelRatio, false, true);
    }
    // The blurred coverage in the shadow's colour.
    QPainter tint(&blurred);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(QRectF(QPointF(0, 0), bounds.size()), shadow_.color);
    return blurred;
}

void CachedShadowEffect::draw(QPainter* painter)
{
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    if (!cached_ || cachedSize_ != source.size() || cachedRatio_ != ratio) {
        cache_ = renderShadow(source.size(), ratio);
        cached_ = true;
        cachedSize_ = source.size();
        cachedRatio_ = ratio;
        ++renders_;
    }
    if (!cache_.isNull())
        painter->drawImage(boundingRectFor(source).topLeft(), cache_);
    drawSource(painter);
}

} // namespace solvandra
