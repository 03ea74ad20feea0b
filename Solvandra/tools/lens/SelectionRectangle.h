#pragma once

#include "common/EnvironmentView.h"
#include "base/Geometry.h"

#include <QPointF>

#include <functional>
#include <optional>

namespace solvandra {

// The eight resize handles of a selection, in this order.
enum class HandleType { topLeft, topCenter, topRight, centerLeft, centerRight, bottomLeft, bottomCenter, bottomRight };

// The pixel selection drawn over the lens: the selected rectangle filled with the selection colour
// at half opacity and eight white handles outlined in it (primary in the active window,
// secondaryControl otherwise). It fills the lens view, so every point it reports is a lens-view
// point. A press on a handle resizes, inside the rectangle moves, anywhere else starts a new
// selection at once and follows the pointer. Moves and resizes start after 8 points of travel
// and measure every step from the rectangle as it was when the drag began. Without a selection
// (an empty rectangle) the handles are neither drawn nor hit.
class SelectionRectangle : public EnvironmentView {
public:
    static constexpr double dragThreshold = 8;

    using OnSelected = std::function<void(Point start, Point current)>;
    using OnResized = std::function<void(HandleType handle, Point location, const Rect& originalRect)>;
    using OnMoved = std::function<void(Size translation, const Rect& originalRect)>;

    SelectionRectangle(const ViewEnvironment& environment, OnSelected onSelected, OnResized onResized, OnMoved onMoved,
                       QWidget* parent = nullptr);

    const Rect& selectionRect() const { return rect_; }
    void setSelectionRect(const Rect& rect);
    const std::optional<Rect>& originalRect() const { return originalRect_; }

    QColor selectionColor() const;
    // Where a handle is centred for a rectangle.
    static Point handlePoint(HandleType handle, const Rect& rect);
    // The handle under a point; none without a selection.
    std::optional<HandleType> handle(Point at) const;

    // The two corners a resize sets, from the rectangle at the start of the drag (its corner
    // pixels' centres, inset by half a pixel of `side`) and the pointer.
    static std::pair<Point, Point> resizedCorners(HandleType handle, Point pointer, const Rect& originalRect,
                                                  double side);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { none, select, move, resize };

    bool hasSelection() const { return !rect_.isEmpty(); }
    void trackedChange(Point current);

    OnSelected onSelected_;
    OnResized onResized_;
    OnMoved onMoved_;
    Rect rect_;
    std::optional<Rect> originalRect_;
    Drag drag_ = Drag::none;
    HandleType draggedHandle_ = HandleType::topLeft;
    Point dragStart_;
    bool dragBegan_ = false;
};

} // namespace solvandra
