/*
 * Lays out and paints the ruler's end handle: the block and its two grip lines.
 */
#include "tools/ruler/HandleView.h"

#include "common/ColorTheme.h"

#include <QPainter>

namespace solvandra {

std::array<QRectF, 2> HandleView::gripRects()
{
    const double gripHeight = height / 4;
    const QPointF centre(width / 2, height / 2);
    const auto grip = [&](double dx) {
        // At 14 x 60 the centre is (7, 30), so the grips span x 5.5 to 6.5 and 7.5 to 8.5, and y
        // 22.5 to 37.5.
        return QRectF(centre.x() + dx - 0.5, centre.y() - gripHeight / 2, 1, gripHeight);
    };
    return {grip(-1), grip(1)};
}

void HandleView::paint(QPainter& painter, const BaseColorTheme& colors, bool isActive)
{
    // save and restore keep the antialiasing hint inside this call.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, width, height), colors.control);
    for (const QRectF& grip : gripRects())
        painter.fillRect(grip, isActive ? colors.primary : colors.secondaryControl);
    painter.restore();
}

} // namespace solvandra
