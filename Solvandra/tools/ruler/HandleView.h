#pragma once

#include <QRectF>

#include <array>

class QPainter;

namespace solvandra {

struct BaseColorTheme;

// An end handle of the ruler body: a 14 x 60 block in the control colour with two grip lines, in
// the primary colour while the ruler is active. Over it the pointer shows the east-west resize
// cursor; its drag resizes the ruler from its end (CaliperResizeModifier).
class HandleView {
public:
    static constexpr double width = 14;
    static constexpr double height = 60;

    // The grip lines in the handle's own space: 1 x 15, a point either side of the centre.
    static std::array<QRectF, 2> gripRects();

    // Draws the handle with its top-left corner at the painter's origin.
    static void paint(QPainter& painter, const BaseColorTheme& colors, bool isActive);
};

} // namespace solvandra
