/*
 * Builds cursors by rendering a bundle SVG into an image sized by the device pixel ratio, with the
 * hot spot scaled by the same ratio. The two named cursors are made on their first call as heap
 * objects that are never deleted, so the returned references stay valid for the rest of the
 * process.
 */
#include "common/Cursors.h"

#include "platform/Bundle.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace solvandra {

const QCursor& Cursors::resizeEastWest()
{
    static const QCursor* cursor = new QCursor(named(QStringLiteral("resizeEastWest"), Qt::SizeHorCursor));
    return *cursor;
}

const QCursor& Cursors::move()
{
    static const QCursor* cursor = new QCursor(named(QStringLiteral("move"), Qt::SizeAllCursor));
    return *cursor;
}

QCursor Cursors::named(const QString& name, Qt::CursorShape fallback)
{
    return named(name, qApp ? qApp->devicePixelRatio() : 1.0, fallback);
}

QCursor Cursors::named(const QString& name, double scale, Qt::CursorShape fallback)
{
    QSvgRenderer renderer(Bundle::main().data(name, QStringLiteral("svg")));
    // An unreadable image, an empty default size, or a scale that is zero, negative or NaN all
    // fall back to the stock shape.
    if (!renderer.isValid() || renderer.defaultSize().isEmpty() || !(scale > 0))
        return QCursor(fallback);
    const QSize pixels = (QSizeF(renderer.defaultSize()) * scale).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    // The hot spot scales with the image: at scale 2, (9, 9) becomes (18, 18); at 1.5 it becomes
    // 13.5, which rounds to 14.
    const int x = static_cast<int>(std::lround(hotSpot.x() * scale));
    const int y = static_cast<int>(std::lround(hotSpot.y() * scale));
    return QCursor(QPixmap::fromImage(image), x, y);
}

} // namespace solvandra
