#include "common/Icons.h"

#include "platform/Bundle.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace solvandra {

namespace {

// Bundle images are SVG files; a PNG of the same name serves as well.
QByteArray imageData(const QString& name, bool* isSvg)
{
    QByteArray data = Bundle::main().data(name, QStringLiteral("svg"));
    *isSvg = !data.isEmpty();
    if (data.isEmpty())
        data = Bundle::main().data(name, QStringLiteral("png"));
    return data;
}

} // namespace

QSizeF Icons::naturalSize(const QString& name)
{
    bool isSvg = false;
    const QByteArray data = imageData(name, &isSvg);
    if (data.isEmpty())
        return {};
    if (isSvg) {
        QSvgRenderer renderer(data);
        return renderer.isValid() ? QSizeF(renderer.defaultSize()) : QSizeF();
    }
    const QImage image = QImage::fromData(data);
    return QSizeF(image.size()) / image.devicePixelRatio();
}

QImage Icons::templateImage(const QString& name, const QColor& tint, double scale, QSizeF size)
{
    bool isSvg = false;
    const QByteArray data = imageData(name, &isSvg);
    QSvgRenderer renderer;
    QImage bitmap;
    if (isSvg ? !renderer.load(data) : (bitmap = QImage::fromData(data)).isNull())
        return {};
    if (size.isEmpty())
        size = isSvg ? QSizeF(renderer.defaultSize()) : QSizeF(bitmap.size()) / bitmap.devicePixelRatio();
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isSvg)
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    else
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), bitmap);
    // Keep the artwork's coverage, replace its colours by the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace solvandra
