#pragma once

#include "base/Geometry.h"
#include "tools/frame/CornerType.h"
#include "tools/frame/GoldenRect.h"

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

namespace solvandra {

class FrameStore;

// The golden subdivision over the frame: each step cuts the golden section off the side where
// its corner lies and goes on in the rest with the corner mirrored, so that on a frame of golden
// proportions the quarter arcs join into a spiral.
class GoldenGridView : public QWidget {
public:
    GoldenGridView(const FrameStore& store, std::function<QColor()> color, QWidget* parent = nullptr);

    // The steps for a frame of the given size (points, y down).
    static std::vector<GoldenRect> goldenRects(Size frame, double divisions, CornerType corner);
    // Arcs show when there are two steps or more and every step's short side is within a point
    // of its radius: the frame has golden proportions.
    static bool showsArcs(const std::vector<GoldenRect>& rects);
    // The step's cut line, one point across, its fixed coordinate on a device pixel's centre.
    static QRectF dividerRect(const GoldenRect& rect, double displayScale);
    // The quarter circle of the step's square.
    static QPainterPath arcPath(const GoldenRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const FrameStore& store_;
    std::function<QColor()> color_;
};

} // namespace solvandra
