#pragma once

#include "common/ColorTheme.h"
#include "platform/Geometry.h"
#include "tools/monocle/MonocleShape.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;

namespace solvandra {

// Cuts the Monocle's magnified content to its shape and draws its outline: a rounded rectangle
// over the content's frame, with the theme's corner radius for the square and the rectangle and
// half the height for the circle (so a square frame becomes a circle).
class ShapeClipper {
public:
    static constexpr double lineWidth = 3;

    static double cornerRadius(MonocleShape shape, Size size);
    // The outline of a frame with rounded corners of the radius.
    static QPainterPath outline(const QRectF& frame, double radius);
    // The theme's background while pinned, whether active or not; otherwise primary in the active
    // window and secondaryControl elsewhere.
    static QColor outlineColor(const BaseColorTheme& colors, bool isPinned, bool isActive);

    // Runs `content` (which paints the frame's area, from the frame's top-left corner) clipped to
    // the outline, then strokes the outline over it: lineWidth points wide along the path, flat
    // caps, mitred joins.
    static void draw(QPainter& painter, const QRectF& frame, double radius, const QColor& color,
                     const std::function<void(QPainter&)>& content);
};

} // namespace solvandra
