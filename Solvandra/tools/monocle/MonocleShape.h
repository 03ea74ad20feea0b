#pragma once

#include "base/RawValue.h"

#include <QImage>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

// The outline of the Monocle. Stored by raw value; the case order is the cycling order.
enum class MonocleShape { square, circle, rectangle };

template <> struct RawValues<MonocleShape> {
    static constexpr std::array<std::pair<MonocleShape, std::string_view>, 3> table{{
        {MonocleShape::square, "square"},
        {MonocleShape::circle, "circle"},
        {MonocleShape::rectangle, "rectangle"},
    }};
};

// "Square", "Circle", "Rectangle".
QString description(MonocleShape shape);

// The shape's small picture for the Touch Bar controls: a square `width` by `width` with rounded
// corners of `cornerSize`, a circle `width` across, or a rectangle `width` by `height` with rounded
// corners, at the origin.
QPainterPath iconPath(MonocleShape shape, double width, double height, QSizeF cornerSize);
// That picture filled with the platform's control highlight colour, at `scale` device pixels per
// point; the image is as large as the picture.
QImage icon(MonocleShape shape, double width, double height, QSizeF cornerSize, double scale = 1);
// Beside the size control: 8 by 6 points, corners of 2.
QImage smallIcon(MonocleShape shape, double scale = 1);
// On the shape button: 20 by 16 points, corners of 3.
QImage largeIcon(MonocleShape shape, double scale = 1);

} // namespace solvandra
