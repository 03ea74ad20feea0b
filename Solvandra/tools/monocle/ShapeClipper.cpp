/*
 * Makes the Monocle's shape mask and outline images once per key. On each draw it paints the
 * content into a layer, keeps the layer only under the mask, then lays the layer and the outline
 * onto the target painter. render must run before draw uses the images, and draw calls it whenever
 * the frame size, radius, colour or device scale differs from the last key.
 */
#include "tools/monocle/ShapeClipper.h"

#include "common/Theme.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace solvandra {

namespace {

QImage transparentImage(QSizeF size, double scale)
{
    // The device size is rounded up so that the points are covered: 100.3 points at scale 2 give
    // 201 pixels. The device pixel ratio lets the painter work in points.
    QImage image(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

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
    // Pinning wins over the active state.
    if (isPinned)
        return colors.background;
    return isActive ? colors.primary : colors.secondaryControl;
}

void ShapeClipper::render(const Key& key)
{
    const QRectF frame(QPointF(0, 0), key.size);
    mask_ = transparentImage(key.size, key.scale);
    {
        QPainter painter(&mask_);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the alpha matters: DestinationIn in draw keeps the layer's pixels by the mask's
        // coverage.
        painter.fillPath(outline(frame, key.radius), Qt::black);
    }
    // Whole device pixels around the frame, so the outline lands on the pixels it would have
    // been stroked on.
    outlineMargin_ = std::ceil(lineWidth * key.scale) / key.scale;
    // With lineWidth 3, the margin at scale 2 is 3 points; at scale 1.5 it is ceil(4.5) / 1.5 = 5
    // / 1.5, about 3.33.
    const QRectF around = frame.adjusted(-outlineMargin_, -outlineMargin_, outlineMargin_, outlineMargin_);
    outline_ = transparentImage(around.size(), key.scale);
    {
        QPainter painter(&outline_);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shift puts the frame at the margin inside the larger image, so the half of the
        // stroke that lies outside the frame is kept.
        painter.translate(outlineMargin_, outlineMargin_);
        QPen pen(key.color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline(frame, key.radius));
    }
    // The layer is made once per key and cleared on each draw instead of being allocated on every
    // paint.
    layer_ = transparentImage(key.size, key.scale);
    key_ = key;
    rendered_ = true;
    ++renders_;
}

void ShapeClipper::draw(QPainter& painter, const QRectF& frame, double radius, const QColor& color,
                        const std::function<void(QPainter&)>& content)
{
    if (frame.isEmpty())
        return;
    // Without a device the scale falls back to 1.
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const Key key{frame.size(), radius, color, scale};
    // Any change in size, radius, colour or scale remakes all three images and counts one more
    // render.
    if (!rendered_ || !(key == key_))
        render(key);

    layer_.fill(Qt::transparent);
    {
        QPainter layer(&layer_);
        if (content)
            content(layer);
        // DestinationIn keeps the content's pixels scaled by the mask's alpha and clears them
        // outside the shape.
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(QPointF(0, 0), mask_);
    }
    // The layer's painter ended with its block, so the layer is complete here.
    painter.drawImage(frame.topLeft(), layer_);
    // The outline image is larger by the margin on every side, so it is drawn that far up and to
    // the left.
    painter.drawImage(frame.topLeft() - QPointF(outlineMargin_, outlineMargin_), outline_);
}

} // namespace solvandra
