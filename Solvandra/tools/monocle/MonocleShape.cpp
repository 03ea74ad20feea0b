/*
 * Names the Monocle's shapes and draws their small icons. iconPath() builds the outline at the
 * origin. icon() rasterises that outline into a transparent image at a given device scale, and
 * smallIcon() and largeIcon() fix its sizes.
 */
#include "tools/monocle/MonocleShape.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace solvandra {

QString description(MonocleShape shape)
{
    switch (shape) {
    case MonocleShape::square:
        return "Square";
    case MonocleShape::circle:
        return "Circle";
    case MonocleShape::rectangle:
        return "Rectangle";
    }
    // Reached only for a value outside the three cases, which gives an empty string.
    return {};
}

QPainterPath iconPath(MonocleShape shape, double width, double height, QSizeF cornerSize)
{
    QPainterPath path;
    switch (shape) {
    case MonocleShape::square:
        path.addRoundedRect(QRectF(0, 0, width, width), cornerSize.width(), cornerSize.height());
        break;
    case MonocleShape::circle:
        // The square and the circle use only `width`, so `height` matters only for the rectangle.
        path.addEllipse(QRectF(0, 0, width, width));
        break;
    case MonocleShape::rectangle:
        path.addRoundedRect(QRectF(0, 0, width, height), cornerSize.width(), cornerSize.height());
        break;
    }
    return path;
}

QImage icon(MonocleShape shape, double width, double height, QSizeF cornerSize, double scale)
{
    const QPainterPath path = iconPath(shape, width, height, cornerSize);
    const QRectF bounds = path.boundingRect();
    // The size is in device pixels, rounded up: a small rectangle at scale 1.25 is 10 by ceil(7.5)
    // = 8, and a large circle at scale 2 is 40 by 40.
    QImage image(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    // A zero size, as with a scale of 0, gives a null image, which is returned without painting.
    if (image.isNull())
        return image;
    // With the pixel ratio set, the painter works in points while the image keeps its device
    // pixels.
    image.setDevicePixelRatio(scale);
    // A new image's pixels are not set, so it is cleared first to leave the area outside the shape
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, QGuiApplication::palette().color(QPalette::Light));
    return image;
}

QImage smallIcon(MonocleShape shape, double scale) { return icon(shape, 8, 6, QSizeF(2, 2), scale); }

QImage largeIcon(MonocleShape shape, double scale) { return icon(shape, 20, 16, QSizeF(3, 3), scale); }

} // namespace solvandra
