#include "services/MagnifiedImage.h"

#include "services/UnknownColor.h"

#include <QPainter>

#include <cmath>

namespace solvandra {

MagnifiedImage::MagnifiedImage(QImage captured, std::int64_t zoom, double screenScale, Point pixelOffset)
    : captured_(std::move(captured)), zoom_(zoom), screenScale_(screenScale), pixelOffset_(pixelOffset)
{
}

Size MagnifiedImage::capturedSize() const
{
    const double ratio = captured_.devicePixelRatio() > 0 ? captured_.devicePixelRatio() : 1;
    return {std::round(captured_.width() / ratio), std::round(captured_.height() / ratio)};
}

Size MagnifiedImage::size() const
{
    const Size cells = capturedSize();
    return {cells.width * static_cast<double>(zoom_), cells.height * static_cast<double>(zoom_)};
}

QRectF MagnifiedImage::destinationRect() const
{
    const Size s = size();
    const double zoom = static_cast<double>(zoom_);
    const Size d{s.width * screenScale_, s.height * screenScale_};
    // The origin in the image's y-up space: beyond a screen scale of 1 the enlarged image is
    // pulled back so the same pixels stay in view, then shifted by whole captured pixels.
    Point origin;
    if (screenScale_ > 1) {
        origin.x = -(screenScale_ * s.width - s.width - zoom) / screenScale_ - pixelOffset_.x * zoom;
        origin.y = -(screenScale_ * s.height - s.height - zoom) / screenScale_ - pixelOffset_.y * zoom;
    }
    // Our painters count y down from the top.
    return {origin.x, s.height - (origin.y + d.height), d.width, d.height};
}

void MagnifiedImage::draw(QPainter& painter, QPointF topLeft) const { drawPixels(painter, topLeft, true); }

void MagnifiedImage::drawPixels(QPainter& painter, QPointF topLeft, bool showUnknown) const
{
    if (captured_.isNull())
        return;
    // Only a capture with unknown pixels has an alpha channel; the others are opaque.
    if (showUnknown && captured_.hasAlphaChannel())
        fillUnknown(painter, destinationRect().translated(topLeft));
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(destinationRect().translated(topLeft), captured_,
                      QRectF(0, 0, captured_.width(), captured_.height()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QImage MagnifiedImage::render(double devicePixelRatio) const
{
    const Size s = size();
    QImage image(static_cast<int>(std::lround(s.width * devicePixelRatio)),
                 static_cast<int>(std::lround(s.height * devicePixelRatio)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawPixels(painter, {}, false);
    return image;
}

} // namespace solvandra
