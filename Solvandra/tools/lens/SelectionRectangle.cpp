/*
 * Draws the selection and turns mouse drags on it into callbacks. The rectangle itself changes
 * only when a caller passes a new one to setSelectionRect. A left press picks the kind of drag:
 * resize on a handle, move inside the rectangle, select anywhere else. Moves feed that drag and
 * the release ends it. A select drag reports the press point and the pointer on every event, while
 * move and resize go through trackedChange, which waits for the threshold and takes a snapshot
 * first. The order of allHandles is the paint order and, reversed, the hit-test order.
 */
#include "tools/lens/SelectionRectangle.h"

#include "common/Theme.h"
#include "base/RawValue.h"
#include "tools/lens/LensStore.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace solvandra {

namespace {

constexpr HandleType allHandles[] = {HandleType::topLeft,      HandleType::topCenter,   HandleType::topRight,
                                     HandleType::centerLeft,   HandleType::centerRight, HandleType::bottomLeft,
                                     HandleType::bottomCenter, HandleType::bottomRight};

// The square is selectionHandleSize on a side, centred on the handle's point. Painting and
// hit-testing both use it, so a handle is hit exactly where it is drawn.
QRectF handleSquare(HandleType handle, const Rect& rect)
{
    const Point centre = SelectionRectangle::handlePoint(handle, rect);
    const double side = LensStore::selectionHandleSize;
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

QRectF qRect(const Rect& rect) { return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}; }

Point pointOf(const QMouseEvent* event) { return {event->position().x(), event->position().y()}; }

} // namespace

SelectionRectangle::SelectionRectangle(const ViewEnvironment& environment, OnSelected onSelected, OnResized onResized,
                                       OnMoved onMoved, QWidget* parent)
    : EnvironmentView(environment, parent),
      onSelected_(std::move(onSelected)),
      onResized_(std::move(onResized)),
      onMoved_(std::move(onMoved))
{
}

void SelectionRectangle::setSelectionRect(const Rect& rect)
{
    // Repaints only when the rectangle actually changes.
    if (rect == rect_)
        return;
    rect_ = rect;
    update();
}

QColor SelectionRectangle::selectionColor() const
{
    return environment().isWindowActive ? colors().primary : colors().secondaryControl;
}

Point SelectionRectangle::handlePoint(HandleType handle, const Rect& r)
{
    switch (handle) {
    case HandleType::topLeft:
        return {r.minX(), r.minY()};
    case HandleType::topCenter:
        return {r.midX(), r.minY()};
    case HandleType::topRight:
        return {r.maxX(), r.minY()};
    case HandleType::centerLeft:
        return {r.minX(), r.midY()};
    case HandleType::centerRight:
        return {r.maxX(), r.midY()};
    case HandleType::bottomLeft:
        return {r.minX(), r.maxY()};
    case HandleType::bottomCenter:
        return {r.midX(), r.maxY()};
    case HandleType::bottomRight:
        return {r.maxX(), r.maxY()};
    }
    return {};
}

std::optional<HandleType> SelectionRectangle::handle(Point at) const
{
    if (!hasSelection())
        return std::nullopt;
    // The last drawn lies on top.
    for (auto it = std::rbegin(allHandles); it != std::rend(allHandles); ++it) {
        if (handleSquare(*it, rect_).contains(QPointF(at.x, at.y)))
            return *it;
    }
    return std::nullopt;
}

std::pair<Point, Point> SelectionRectangle::resizedCorners(HandleType handle, Point p, const Rect& original,
                                                           double side)
{
    // Insetting by half of side moves each edge to the centre of its corner pixel. Example:
    // original (0, 0, 10, 10) with side 2 gives (1, 1, 8, 8), so topLeft with the pointer at (3,
    // 4) returns (3, 4) and (9, 9). A centre handle changes only its one coordinate.
    const Rect r = original.insetBy(side / 2, side / 2);
    switch (handle) {
    case HandleType::topLeft:
        return {p, {r.maxX(), r.maxY()}};
    case HandleType::topCenter:
        return {{r.minX(), p.y}, {r.maxX(), r.maxY()}};
    case HandleType::topRight:
        return {{r.minX(), p.y}, {p.x, r.maxY()}};
    case HandleType::centerLeft:
        return {{p.x, r.minY()}, {r.maxX(), r.maxY()}};
    case HandleType::centerRight:
        return {{r.minX(), r.minY()}, {p.x, r.maxY()}};
    case HandleType::bottomLeft:
        return {{p.x, r.minY()}, {r.maxX(), p.y}};
    case HandleType::bottomCenter:
        return {{r.minX(), r.minY()}, {r.maxX(), p.y}};
    case HandleType::bottomRight:
        return {{r.minX(), r.minY()}, p};
    }
    return {};
}

void SelectionRectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = selectionColor();
    QColor body = color;
    // Halving the colour's own opacity keeps a translucent theme colour proportionally lighter.
    body.setAlphaF(color.alphaF() * 0.5f);
    painter.fillRect(qRect(rect_), body);
    if (!hasSelection())
        return;
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    for (auto handle : allHandles) {
        const QRectF square = handleSquare(handle, rect_);
        // The white fill goes first and the outline after, so each handle covers the body and the
        // handles drawn before it.
        painter.fillRect(square, Qt::white);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(square);
    }
}

void SelectionRectangle::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so the parent can take them.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const Point at = pointOf(event);
    dragStart_ = at;
    // Each press starts a fresh drag that has not yet passed the threshold.
    dragBegan_ = false;
    if (const auto found = handle(at)) {
        drag_ = Drag::resize;
        draggedHandle_ = *found;
    } else if (hasSelection() && qRect(rect_).contains(QPointF(at.x, at.y))) {
        drag_ = Drag::move;
    } else {
        // The drawing area's drag has no threshold: the press itself selects.
        drag_ = Drag::select;
        if (onSelected_)
            onSelected_(dragStart_, at);
    }
    event->accept();
}

void SelectionRectangle::mouseMoveEvent(QMouseEvent* event)
{
    const Point at = pointOf(event);
    switch (drag_) {
    case Drag::none:
        // Moves with no accepted press go on to the parent.
        event->ignore();
        return;
    case Drag::select:
        if (onSelected_)
            onSelected_(dragStart_, at);
        break;
    case Drag::move:
    case Drag::resize:
        trackedChange(at);
        break;
    }
    event->accept();
}

void SelectionRectangle::trackedChange(Point current)
{
    if (!dragBegan_) {
        // Nothing happens within 8 points of the press. Once past that distance, dragBegan_ stops
        // later moves from being measured against the threshold again.
        if (std::hypot(current.x - dragStart_.x, current.y - dragStart_.y) < dragThreshold)
            return;
        dragBegan_ = true;
    }
    // The first move past the threshold only records the rectangle as it is, and the callbacks
    // start with the next move. Every later step is measured from this snapshot, not from the
    // rectangle the callbacks keep changing.
    if (!originalRect_) {
        originalRect_ = rect_;
        return;
    }
    if (drag_ == Drag::move) {
        if (onMoved_)
            onMoved_(Size{current.x - dragStart_.x, current.y - dragStart_.y}, *originalRect_);
    } else if (onResized_) {
        onResized_(draggedHandle_, current, *originalRect_);
    }
}

void SelectionRectangle::mouseReleaseEvent(QMouseEvent* event)
{
    if (drag_ == Drag::none) {
        event->ignore();
        return;
    }
    // Clearing the snapshot lets the next drag record its own starting rectangle.
    drag_ = Drag::none;
    dragBegan_ = false;
    originalRect_.reset();
    event->accept();
}

} // namespace solvandra
