#pragma once

#include "base/Geometry.h"
#include "tools/guide/GuideType.h"

#include <QPainterPath>
#include <QRectF>

namespace solvandra {

// A guide's line across its window (1 point wide) and, when asked for, its handle: a pentagon 10
// points across and 20 long standing on the window's bottom edge (vertical guides) or left edge
// (horizontal guides), its tip as wide as the line. Window points, origin top left, y down.
struct GuideShape {
    double guideOffset = 0;
    GuideType type = GuideType::vertical;
    Size size;
    bool hasHandle = false;

    QRectF lineRect() const;
    // The handle's outline, closed; empty without a handle.
    QPolygonF handle() const;
    // The line and the handle, filled by the winding rule so the two stay filled where they cross.
    QPainterPath path() const { return withHandle(lineRect(), handle()); }
    // A piece of the line and the handle as one path, the same way.
    static QPainterPath withHandle(const QRectF& line, const QPolygonF& handle);
};

// The 10-point band centred on a guide that shows its selection and takes presses on it.
struct GuideSelectionShape {
    double guideOffset = 0;
    GuideType type = GuideType::vertical;
    Size size;

    QRectF rect() const;
    QPainterPath path() const;
};

} // namespace solvandra
