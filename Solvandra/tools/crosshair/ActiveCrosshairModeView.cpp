/*
 * Draws the crosshair mode's two one-point lines through the pointer's cell and repaints only the
 * parts that moved. The constructor, refresh and resizeEvent work out the lines from the store's
 * relative location and cache them in drawn_ with their colour. paintEvent paints only from that
 * cache, so a change reaches the screen only after refresh or a resize.
 */
#include "tools/crosshair/ActiveCrosshairModeView.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

namespace solvandra {

ActiveCrosshairModeView::ActiveCrosshairModeView(const ViewEnvironment& environment,
                                                 std::shared_ptr<CrosshairStore> store, QWidget* parent)
    : CrosshairLayerView(environment, std::move(store), parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    drawn_ = lines();
    drawnColor_ = lineColor();
}

std::array<QRectF, 2> ActiveCrosshairModeView::lines() const
{
    const Point point = store_->relativeLocation();
    // Flooring snaps each line to the pixel cell that holds the pointer: an x of 12.7 gives a
    // vertical line covering 12 to 13.
    const double x = std::floor(point.x);
    const double y = std::floor(point.y);
    return {QRectF(x, 0, 1, height()), QRectF(0, y, width(), 1)};
}

void ActiveCrosshairModeView::refresh()
{
    const auto now = lines();
    const QColor color = lineColor();
    if (now == drawn_ && color == drawnColor_)
        return;
    // Only the old and the new lines change.
    QRegion dirty;
    for (const auto& line : drawn_)
        dirty += line.toAlignedRect();
    for (const auto& line : now)
        dirty += line.toAlignedRect();
    drawn_ = now;
    drawnColor_ = color;
    update(dirty);
}

void ActiveCrosshairModeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const auto& line : drawn_)
        painter.fillRect(line, drawnColor_);
}

void ActiveCrosshairModeView::resizeEvent(QResizeEvent*)
{
    // A resize changes the lengths of both lines, so the cache is rebuilt and the whole view is
    // repainted.
    drawn_ = lines();
    update();
}

} // namespace solvandra
