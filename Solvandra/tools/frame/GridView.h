#pragma once

#include "base/Geometry.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

namespace solvandra {

class FrameStore;

// The grid over the frame: a line on top of each row and left of each column (none on the bottom
// and right edges) and a faint gutter band across each inner column boundary.
class GridView : public QWidget {
public:
    // Back to front.
    struct Lines {
        std::vector<QRectF> rows;
        std::vector<QRectF> gutters;
        std::vector<QRectF> columns;
    };

    // color: the colour of the lines, asked at every paint.
    GridView(const FrameStore& store, std::function<QColor()> color, QWidget* parent = nullptr);

    // The whole part of a count, never below 0 nor above `limit` (the frame's size in points, so
    // no count draws more lines than there are points); a count that is no number is 0.
    static int lineCount(double count, double limit);

    // The rectangles of a frame of the given size (points, y down).
    static Lines lines(Size frame, double rows, double columns, double gutter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const FrameStore& store_;
    std::function<QColor()> color_;
};

} // namespace solvandra
