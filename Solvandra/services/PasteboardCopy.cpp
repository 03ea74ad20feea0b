/*
 * Moves text and images onto the general pasteboard, and redraws images at a new pixel size. An
 * image is encoded to PNG in memory through a QBuffer before the pasteboard is touched, so a
 * failed encode returns early. The resizing helper checks both dimensions before it allocates. It
 * then draws with Source composition over a transparent fill, which copies the source's alpha
 * instead of blending it.
 */
#include "services/PasteboardCopy.h"

#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <limits>

namespace solvandra {

void copyStringToPasteboard(const QString& text) { Pasteboard::general().writeString(text); }

void copyImageToPasteboard(const QImage& image)
{
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Both the writer's result and the byte count are checked, so an encode that fails or writes
    // nothing never replaces the pasteboard's contents.
    if (!writer.write(image) || png.isEmpty())
        return;
    Pasteboard::general().writePng(png);
}

std::optional<QImage> copyResizedImage(const QImage& image, Size size)
{
    const auto pixels = [](double value) -> std::optional<int> {
        // The value is truncated only after these checks: 0.5, NaN or infinity give none, and 3.9
        // gives 3.
        if (!std::isfinite(value) || value < 1 || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(value);
    };
    const auto width = pixels(size.width);
    const auto height = pixels(size.height);
    if (!width || !height)
        return std::nullopt;
    QImage result(*width, *height, QImage::Format_ARGB32);
    if (result.isNull())
        return std::nullopt;
    result.fill(Qt::transparent);
    // A null source is not refused: the result is then a transparent bitmap of the requested size.
    if (!image.isNull()) {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, *width, *height), image, QRectF(image.rect()));
    }
    return result;
}

} // namespace solvandra
