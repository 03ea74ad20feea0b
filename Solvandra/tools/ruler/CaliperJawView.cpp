/*
 * Builds a jaw's right-triangle path for either side and fills it in the control colour.
 */
#include "tools/ruler/CaliperJawView.h"

#include "common/ColorTheme.h"

#include <QPainter>
#include <QTransform>

namespace solvandra {

QPainterPath CaliperJawView::shape(CaliperSide side)
{
    QPainterPath triangle;
    // The upright edge runs down x = 0, and the slant runs from the top corner to (width, height).
    triangle.moveTo(0, 0);
    triangle.lineTo(0, height);
    triangle.lineTo(width, height);
    triangle.closeSubpath();
    if (side == CaliperSide::trailing)
        return triangle;
    // Mirrored about the box's centre line.
    return QTransform(-1, 0, 0, 1, width, 0).map(triangle);
}

void CaliperJawView::paint(QPainter& painter, CaliperSide side, const BaseColorTheme& colors)
{
    // save and restore keep the antialiasing hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(side), colors.control);
    painter.restore();
}

} // namespace solvandra
