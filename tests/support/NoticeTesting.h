#pragma once

// Pixel checks on the rendered notices, tooltips and views; the settings they depend on are held
// for one test with test::SharedSettings.
#include "support/TestSettings.h"

#include <QImage>
#include <QRect>
#include <QWidget>

namespace solvandra::test {

// How many pixels of the image, inside `area` (all of it when empty), are opaque enough and within
// `tolerance` of `color` in each channel.
inline int countPixels(const QImage& image, QColor color, QRect area = {}, int tolerance = 24)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    const QRect box = area.isEmpty() ? rgb.rect() : area.intersected(rgb.rect());
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = QColor::fromRgba(rgb.pixel(x, y));
            if (c.alpha() > 200 && std::abs(c.red() - color.red()) <= tolerance
                && std::abs(c.green() - color.green()) <= tolerance && std::abs(c.blue() - color.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// A widget's rectangle in the coordinates of an ancestor.
inline QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace solvandra::test
