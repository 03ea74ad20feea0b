#pragma once

// Texts as drawn: whether a view draws a text where it should, turned the way it should.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace solvandra::test {

// How far the pixels of `image` in the box of `text` centred at `centre`, turned by `degrees` on
// screen (clockwise, y down), lie from the text drawn there in `font` and `ink` on `ground`: the
// mean difference of the three channels, 0 to 255. The box is the same for the text turned half
// round, so the two readings compare the same pixels.
inline double differenceFromText(const QImage& image, QPointF centre, const QString& text, const QFont& font,
                                 QColor ink, QColor ground, double degrees)
{
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    QImage reference(actual.size(), QImage::Format_ARGB32);
    reference.fill(ground);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(centre);
        painter.rotate(degrees);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), Qt::AlignCenter, text);
    }
    const QTransform intoText = QTransform().rotate(-degrees);
    const double radius = std::hypot(size.width(), size.height()) / 2 + 1;
    double sum = 0;
    int count = 0;
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius) + 1; ++y) {
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius) + 1; ++x) {
            const QPointF inText = intoText.map(QPointF(x + 0.5, y + 0.5) - centre);
            if (!actual.rect().contains(x, y) || std::abs(inText.x()) > size.width() / 2 + 1
                || std::abs(inText.y()) > size.height() / 2)
                continue;
            const QColor a = actual.pixelColor(x, y);
            const QColor r = reference.pixelColor(x, y);
            sum +=
                (std::abs(a.red() - r.red()) + std::abs(a.green() - r.green()) + std::abs(a.blue() - r.blue())) / 3.0;
            ++count;
        }
    }
    return count > 0 ? sum / count : 255;
}

// Whether the text at `centre` is drawn with its baseline turned by `degrees` on screen: it looks
// far more like the text drawn that way than like the same text turned half round.
inline ::testing::AssertionResult readsTurned(const QImage& image, QPointF centre, const QString& text,
                                              const QFont& font, QColor ink, QColor ground, double degrees)
{
    const double right = differenceFromText(image, centre, text, font, ink, ground, degrees);
    const double wrong = differenceFromText(image, centre, text, font, ink, ground, degrees + 180);
    if (right < 0.5 * wrong)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" at (" << centre.x() << ", " << centre.y()
                                         << ") differs by " << right << " from the text turned by " << degrees
                                         << " degrees and by " << wrong << " from it turned half round";
}

} // namespace solvandra::test
