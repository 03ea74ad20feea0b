#pragma once

#include <QColor>
#include <QIcon>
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

    // The image `name` in its own colours, at `size` points (its natural size when empty) and
    // `scale` device pixels per point; a null image when the bundle has none of that name.
    static QImage image(const QString& name, double scale = 1, QSizeF size = {});

    // The application's icon, a full-colour bundle image.
    static inline const QString applicationIconName = QStringLiteral("solvandra");
    // The application's icon at the sizes desktops show in window lists and switchers; an empty
    // icon when the bundle lacks the image.
    static QIcon applicationIcon();
};

} // namespace solvandra
