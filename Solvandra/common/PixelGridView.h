#pragma once

#include "common/EnvironmentView.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace solvandra {

// A thin line on every boundary between the magnified pixels of an image drawn below it: the
// Lens's and the Monocle's pixel grid. It keeps no store; a host gives it the zoom.
//
// Contract for a host:
// - the view lies exactly over the magnified image and has its size; the image shows screen
//   pixels as squares of Z x Z points, Z the whole part of the zoom, and has the middle of its
//   centre pixel at the centre of the view (an odd number of captured pixels per axis, centred
//   at its own size, does this);
// - the environment carries the Theme: lines are drawn in its gridLine colour;
// - the view takes no mouse events, so the views below it get every press;
// - the host decides when to show it (the Lens from zoom 4 on).
//
// Geometry, for a view of size W x H, centre (mx, my) (its own top-left-origin points), step Z
// and display scale s (device pixels per point): each line is one device pixel thick (1 / s);
// vertical lines at mx + Z/2 ± i·Z for i = 0 ... ceil(W / 2 / Z), each the rectangle
// (x, 0, 1/s, H); horizontal lines likewise at my + Z/2 ± j·Z, each (0, y, W, 1/s). At a scale
// of exactly 1 every coordinate is floored to a whole point; at any other scale it is used as
// computed. Lines that fall beyond the right or bottom edge are produced but not seen.
//
// Hosts that paint for themselves can use lines() and a Cache with colours of their own.
class PixelGridView : public EnvironmentView {
public:
    explicit PixelGridView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    double zoom() const { return zoom_; }
    // Any finite zoom of 1 or more; the grid follows its whole part.
    void setZoom(double zoom);
    // The line colour: the theme's gridLine.
    QColor lineColor() const;

    // The line rectangles, vertical pairs first, then horizontal pairs. A zoom below 1 or not
    // finite gives none.
    static std::vector<QRectF> lines(QSizeF size, QPointF centre, double zoom, double scale);
    // The grid as an image of `size` points at `scale`: the lines in the colour, every crossing
    // covered once, as one filled path (non-zero winding, antialiased) covers it.
    static QImage gridImage(QSizeF size, QPointF centre, double zoom, double scale, const QColor& color);

    // The grid image last made, kept while what it was made for stays: hosts paint again with
    // every capture, while the grid changes only with the size, centre, zoom, scale and colour.
    class Cache {
    public:
        const QImage& image(QSizeF size, QPointF centre, double zoom, double scale, const QColor& color);

    private:
        QImage image_;
        QSizeF size_;
        QPointF centre_;
        double step_ = 0;
        double scale_ = 0;
        QColor color_;
    };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double zoom_ = 1;
    Cache cache_;
};

} // namespace solvandra
