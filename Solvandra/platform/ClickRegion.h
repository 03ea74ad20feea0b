#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>

#include <vector>

namespace solvandra {

// The part of a window that takes clicks, in the window's own points (origin at its top left,
// y down). Clicks elsewhere in the window go to whatever lies below it; key presses reach the
// window either way. A default-made region is empty: the window takes no click at all.
//
// A full-screen overlay gives the region its content draws: a rotated ruler (a polygon) and its
// badge (a rectangle), the bands of its guides, a lens circle (a path). The window asks for it
// again before every repaint, so it follows the content as it moves:
//
//     setClickRegion([this] {
//         return ClickRegion().add(rulerOutline()).add(QRectF(infoView->geometry()));
//     });
//
// ClickRegion::all() (or no function at all) takes every click, ClickRegion::none() passes every
// click, and FloatingWindow::setIgnoresMouseEvents(true) passes every click whatever the region.
class ClickRegion {
public:
    // Every click on the window's area: the window's own default.
    static ClickRegion all();
    // No click: the whole window lets clicks through.
    static ClickRegion none() { return {}; }

    // Adds a shape; a region that takes every click stays so. Polygons and paths are filled by
    // the winding rule, so overlapping parts stay inside.
    ClickRegion& add(const QRectF& rect);
    ClickRegion& add(const QPolygonF& polygon);
    ClickRegion& add(const QPainterPath& path);

    bool takesAll() const { return all_; }
    bool isEmpty() const { return !all_ && rects_.empty() && polygons_.empty(); }

    // Whether a click at this window point is taken.
    bool contains(QPointF point) const;

    // The region in the window's device pixels at a scale (device pixels per point), as
    // rectangles that do not overlap: every pixel a rectangle touches, and the pixels whose
    // centres lie inside a polygon. Empty for a region that takes every click.
    std::vector<QRect> deviceRects(double scale) const;

    bool operator==(const ClickRegion&) const = default;

private:
    bool all_ = false;
    std::vector<QRectF> rects_;
    std::vector<QPolygonF> polygons_;
};

} // namespace solvandra
