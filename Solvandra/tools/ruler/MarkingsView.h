#pragma once

#include "tools/ruler/UnitType.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

class QPainter;

namespace solvandra {

class RulerStore;
struct BaseColorTheme;
struct FontTheme;

// The scale on the ruler body: the ticks of the unit, a number at every large tick and a marker at
// the pointer's position. Its space runs along the ruler from the zero (x) and across it from the
// body's top edge (y); its width is the ruler's length, its height the body's.
class MarkingsView {
public:
    struct Label {
        QString text; // empty at the zero
        QPointF centre;
        bool operator==(const Label&) const = default;
    };

    // The tick lines, small then medium then large, each hanging from the top edge. Only the ticks
    // between `from` and `to` (give or take one) are made: a long ruler is drawn where it shows.
    static std::vector<QLineF> tickLines(const Tick& tick, double width,
                                         double from = -std::numeric_limits<double>::infinity(),
                                         double to = std::numeric_limits<double>::infinity());
    // One label per large tick, from the zero to one past the end, just below the large ticks.
    static std::vector<Label> labels(const Tick& tick, double width, double captionFontSize,
                                     double from = -std::numeric_limits<double>::infinity(),
                                     double to = std::numeric_limits<double>::infinity());
    // Where the text of a label of the given size is drawn on a scale of the given width: centred
    // on its tick, or moved in to end at the scale's end when it would reach past it; nothing for
    // a label whose tick lies past the end.
    static std::optional<QRectF> textRect(const Label& label, QSizeF size, double width);
    // The pointer marker: one line across the body at the offset, thickened by a line on either
    // side over the quarter of the body farthest from the ticks.
    static std::vector<QLineF> pointerMarker(double offset, double height);

    // Draws the scale into (0, 0, width, height) of the painter's space. from and to bound the part
    // that shows, in the same space.
    static void paint(QPainter& painter, const RulerStore& store, const BaseColorTheme& colors, const FontTheme& fonts,
                      double width, double height, double from, double to);
};

} // namespace solvandra
