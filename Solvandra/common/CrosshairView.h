#pragma once

#include "common/EnvironmentView.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

class QPainter;

namespace solvandra {

// The centre-pixel outline of a magnifier: four one-point arms from the view's edges to the
// centre pixel and a two-point frame round that pixel. Shared by the Lens and the Monocle; it
// keeps no store, a host gives it the zoom.
//
// Contract for a host: as for PixelGridView (stacked exactly over the magnified image, Z x Z
// point pixels, the centre pixel's middle at the view's centre, no mouse events, the host decides
// when to show it), and the environment carries the Theme and isWindowActive: the outline is the
// theme's primary colour while the host's window is active, secondaryControl otherwise.
//
// Geometry, for a view of size W x H, centre (mx, my), step Z (the whole part of the zoom) and
// display scale s, in this order:
//   left arm    (0, my, (W − Z)/2, 1)              right arm    (mx + Z/2, my, (W − Z)/2, 1)
//   top arm     (mx, 0, 1, (H − Z)/2)              bottom arm   (mx, my + Z/2, 1, (H − Z)/2)
//   frame top   (mx − Z/2 − 1, my − Z/2 − 1, Z + 3, 2)
//   frame bottom(mx − Z/2 − 1, my + Z/2, Z + 3, 2)
//   frame left  (mx − Z/2 − 1, my − Z/2 − 1, 2, Z + 3)
//   frame right (mx + Z/2, my − Z/2 − 1, 2, Z + 3)
// At a scale of exactly 1 the arms' y (horizontal arms) or x (vertical arms) and both origin
// coordinates of the frame sides are floored; at any other scale nothing is changed.
//
// Hosts that paint for themselves can use rectangles() and draw() with colours of their own.
class CrosshairView : public EnvironmentView {
public:
    explicit CrosshairView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // primary in an active window, secondaryControl otherwise.
    QColor outlineColor() const;

    static std::array<QRectF, 8> rectangles(QSizeF size, QPointF centre, double zoom, double scale);
    // Fills the eight rectangles as one path (non-zero winding, antialiased).
    static void draw(QPainter& painter, QSizeF size, QPointF centre, double zoom, double scale, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double zoom_ = 1;
};

} // namespace solvandra
