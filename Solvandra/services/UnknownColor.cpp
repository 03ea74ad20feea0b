/*
 * Draws the placeholder for an unread colour. An 8 x 8 tile of two greys is built once on first
 * use and then tiled as a brush.
 */
#include "services/UnknownColor.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

namespace solvandra {

void fillUnknown(QPainter& painter, const QRectF& rect)
{
    static const QImage checker = [] {
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(QColor(200, 200, 200));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if ((x < 4) != (y < 4))
                    tile.setPixel(x, y, qRgb(140, 140, 140));
            }
        }
        return tile;
    }();
    painter.save();
    // Anchoring the brush at the rectangle's corner starts the checker the same way in every
    // rectangle, wherever it lies.
    painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(rect, QBrush(checker));
    painter.restore();
}

void fillColor(QPainter& painter, const QRectF& rect, const std::optional<QColor>& color)
{
    if (color)
        painter.fillRect(rect, *color);
    else
        fillUnknown(painter, rect);
}

QString unknownColorText() { return QStringLiteral("\u2014"); }

} // namespace solvandra
