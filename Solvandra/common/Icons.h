#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace solvandra {

// The application's images: SVG files of the bundle, drawn as template images (their shape in one
// colour, usually the theme's icon colour).
class Icons {
public:
    // The image's natural size in points (its SVG size); empty when the bundle has no such image.
    static QSizeF naturalSize(const QString& name);

    // The image `name` at `size` points (its natural size when empty) and `scale` device pixels
    // per point, every drawn pixel in `tint` with the image's own coverage. A null image when the
    // bundle has no readable image of that name.
    static QImage templateImage(const QString& name, const QColor& tint, double scale = 1, QSizeF size = {});
};

} // namespace solvandra
