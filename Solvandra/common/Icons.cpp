#include "common/Icons.h"

#include "platform/Bundle.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace solvandra {

QSizeF Icons::naturalSize(const QString& name)
{
    QSvgRenderer renderer(Bundle::main().data(name, QStringLiteral("svg")));
    if (!renderer.isValid())
        return {};
    return renderer.defaultSize();
}

QImage Icons::templateImage(const QString& name, const QColor& tint, double scale, QSizeF size)
{
    QSvgRenderer renderer(Bundle::main().data(name, QStringLiteral("svg")));
    if (!renderer.isValid())
        return {};
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    // Keep the artwork's coverage, replace its colours by the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace solvandra
