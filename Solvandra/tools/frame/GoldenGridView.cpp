/*
 * Computes the golden subdivision of the store's frame as a list of steps and paints it. Each
 * step's cut line is drawn as a thin filled rectangle. Its quarter arc is drawn only when every
 * cut-off part is a square. goldenRects feeds both showsArcs and the painting, and the divider's
 * alpha is full when arcs show and a quarter otherwise. The colour comes from the callback given
 * at construction, read on each paint.
 */
#include "tools/frame/GoldenGridView.h"

#include "services/ScreenService.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/GridView.h"

#include <QPainter>

#include <cmath>

namespace solvandra {

namespace {

using Side = GoldenRect::HeavySide;

// Used after a horizontal cut: the next corner flips between top and bottom, keeping its left or
// right side.
CornerType mirroredVertically(CornerType corner) // across the horizontal centre line
{
    switch (corner) {
    case CornerType::topLeft:
        return CornerType::bottomLeft;
    case CornerType::bottomLeft:
        return CornerType::topLeft;
    case CornerType::topRight:
        return CornerType::bottomRight;
    case CornerType::bottomRight:
        return CornerType::topRight;
    }
    // Reached only by a value outside the four named corners, which comes back unchanged.
    return corner;
}

// Used after a vertical cut: left and right swap, top or bottom stays.
CornerType mirroredHorizontally(CornerType corner) // across the vertical centre line
{
    switch (corner) {
    case CornerType::topLeft:
        return CornerType::topRight;
    case CornerType::topRight:
        return CornerType::topLeft;
    case CornerType::bottomRight:
        return CornerType::bottomLeft;
    case CornerType::bottomLeft:
        return CornerType::bottomRight;
    }
    return corner;
}

} // namespace

GoldenGridView::GoldenGridView(const FrameStore& store, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent), store_(store), color_(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::vector<GoldenRect> GoldenGridView::goldenRects(Size frame, double divisions, CornerType corner)
{
    Rect r(0, 0, frame.width, frame.height);
    std::vector<GoldenRect> rects;
    // The step count comes from the same line count the plain grid uses, fed the frame's longer
    // side.
    const int steps = GridView::lineCount(divisions, std::max(frame.width, frame.height));
    for (int i = 0; i < steps; ++i) {
        const GoldenRect g(r, corner);
        rects.push_back(g);
        if (g.isHorizontal) {
            // The remainder drops the cut-off part: for a 1000 by 600 frame starting topLeft the
            // heavy side is left, so the rest starts at x = radius with width 1000 − radius, and
            // the next corner is bottomLeft.
            r = Rect(g.heavySide == Side::left ? r.minX() + g.radius : r.minX(), r.minY(), r.width() - g.radius,
                     r.height());
            corner = mirroredVertically(corner);
        } else {
            r = Rect(r.minX(), g.heavySide == Side::top ? r.minY() + g.radius : r.minY(), r.width(),
                     r.height() - g.radius);
            corner = mirroredHorizontally(corner);
        }
    }
    return rects;
}

bool GoldenGridView::showsArcs(const std::vector<GoldenRect>& rects)
{
    // A single step, or none, has no spiral to join.
    if (rects.size() < 2)
        return false;
    for (const GoldenRect& g : rects) {
        const double shortSide = g.isHorizontal ? g.frame.height() : g.frame.width();
        // Written as a negated less-than so that a NaN difference also turns the arcs off.
        if (!(std::abs(shortSide - g.radius) < 1))
            return false;
    }
    return true;
}

QRectF GoldenGridView::dividerRect(const GoldenRect& g, double displayScale)
{
    const Rect& f = g.frame;
    Point start, end;
    // The cut lies radius points in from the heavy side's edge and spans the whole frame across
    // it.
    switch (g.heavySide) {
    case Side::left:
        start = {f.minX() + g.radius, f.minY()}, end = {f.minX() + g.radius, f.maxY()};
        break;
    case Side::right:
        start = {f.maxX() - g.radius, f.minY()}, end = {f.maxX() - g.radius, f.maxY()};
        break;
    case Side::top:
        start = {f.minX(), f.minY() + g.radius}, end = {f.maxX(), f.minY() + g.radius};
        break;
    case Side::bottom:
        start = {f.minX(), f.maxY() - g.radius}, end = {f.maxX(), f.maxY() - g.radius};
        break;
    }
    // Only the line's fixed coordinate goes to a pixel centre.
    const bool vertical = g.heavySide == Side::left || g.heavySide == Side::right;
    const PixelSnapAxis axis = vertical ? PixelSnapAxis::x : PixelSnapAxis::y;
    start = pixelCenter(start, axis, displayScale);
    end = pixelCenter(end, axis, displayScale);
    // The max gives the zero-length dimension one point: a vertical cut from (x, minY) to (x,
    // maxY) becomes a 1 × height rectangle.
    return QRectF(start.x, start.y, std::max(end.x - start.x, 1.0), std::max(end.y - start.y, 1.0));
}

QPainterPath GoldenGridView::arcPath(const GoldenRect& g)
{
    const Rect& f = g.frame;
    const double r = g.radius;
    Point centre;
    double startAngle = 0; // degrees from +x towards +y (downwards)
    switch (g.corner) {
    case CornerType::topLeft:
        // The centre sits where the cut line meets the frame edge. For topLeft horizontal with the
        // frame at the origin and radius 100, the centre is (100, 0), and the arc starts at (100,
        // 100) and sweeps to the corner (0, 0).
        centre = g.isHorizontal ? Point{f.minX() + r, f.minY()} : Point{f.minX(), f.minY() + r};
        startAngle = g.isHorizontal ? 90 : 270;
        break;
    case CornerType::topRight:
        centre = g.isHorizontal ? Point{f.maxX() - r, f.minY()} : Point{f.maxX(), f.minY() + r};
        startAngle = g.isHorizontal ? 0 : 180;
        break;
    case CornerType::bottomRight:
        centre = g.isHorizontal ? Point{f.maxX() - r, f.maxY()} : Point{f.maxX(), f.maxY() - r};
        startAngle = g.isHorizontal ? 270 : 90;
        break;
    case CornerType::bottomLeft:
        centre = g.isHorizontal ? Point{f.minX() + r, f.maxY()} : Point{f.minX(), f.maxY() - r};
        startAngle = g.isHorizontal ? 180 : 0;
        break;
    }
    const double radians = startAngle * M_PI / 180;
    QPainterPath path(QPointF(centre.x + r * std::cos(radians), centre.y + r * std::sin(radians)));
    // Qt's angles turn the other way in y-down coordinates: towards +y is negative.
    path.arcTo(QRectF(centre.x - r, centre.y - r, 2 * r, 2 * r), -startAngle, -90);
    return path;
}

void GoldenGridView::paintEvent(QPaintEvent*)
{
    const Size frame = store_.frame->size;
    const auto rects = goldenRects(frame, store_.goldenDivisions, store_.goldenGridCorner);
    const bool arcs = showsArcs(rects);
    const QColor color = color_();
    QColor divider = color;
    // Without arcs the cut lines fade: a fully opaque colour draws them at alpha 0.25.
    divider.setAlphaF(color.alphaF() * (arcs ? 1.0 : 0.25));
    QPainter painter(this);
    const double scale = devicePixelRatioF();
    for (const GoldenRect& g : rects)
        painter.fillRect(dividerRect(g, scale), divider);
    if (!arcs)
        return;
    // Antialiasing is turned on only for the curves; the pixel-snapped dividers above are drawn
    // without it.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const GoldenRect& g : rects)
        painter.drawPath(arcPath(g));
}

} // namespace solvandra
