#pragma once

#include "common/ColorTheme.h"
#include "base/Geometry.h"
#include "tools/monocle/MonocleShape.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;

namespace solvandra {

// Cuts the Monocle's magnified content to its shape and draws its outline: a rounded rectangle
// over the content's frame, with the theme's corner radius for the square and the rectangle and
// half the height for the circle (so a square frame becomes a circle).
//
// The cut (a mask of the shape's antialiased coverage) and the stroked outline are drawn once
// for a size, radius, colour and scale and kept: the Monocle paints fifteen times a second and
// on every pointer move, mostly at one size.
class ShapeClipper {
public:
    static constexpr double lineWidth = 3;

    static double cornerRadius(MonocleShape shape, Size size);
    // The outline of a frame with rounded corners of the radius.
    static QPainterPath outline(const QRectF& frame, double radius);
    // The theme's background while pinned, whether active or not; otherwise primary in the active
    // window and secondaryControl elsewhere.
    static QColor outlineColor(const BaseColorTheme& colors, bool isPinned, bool isActive);

    // Runs `content` (which paints the frame's area, from the frame's top-left corner, without
    // antialiasing) cut to the outline, then strokes the outline over it: lineWidth points wide
    // along the path, flat caps, mitred joins. The frame's top-left corner lies on a device pixel.
    void draw(QPainter& painter, const QRectF& frame, double radius, const QColor& color,
              const std::function<void(QPainter&)>& content);

    // How many times the mask and the outline were made so far.
    int renderCount() const { return renders_; }

private:
    struct Key {
        QSizeF size;
        double radius = 0;
        QColor color;
        double scale = 0;
        bool operator==(const Key&) const = default;
    };
    void render(const Key& key);

    Key key_;
    bool rendered_ = false;
    int renders_ = 0;
    QImage mask_; // the shape's coverage, frame-sized
    QImage outline_; // the stroke, outlineMargin_ larger than the frame on every side
    double outlineMargin_ = 0;
    QImage layer_; // the content of one paint, cut by the mask
};

} // namespace solvandra
