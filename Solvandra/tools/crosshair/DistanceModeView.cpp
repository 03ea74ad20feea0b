/*
 * Draws distance measurements as filled rectangles on layers that let the mouse through.
 * ActiveDistanceModeView draws the store's live distanceInfo, without a caption. DistanceModeView
 * draws a group's kept distances, each with an AnchoredText size caption. Each refresh compares
 * the new data with what was last drawn, using drawsAlike and the line colour, and returns early
 * when neither has changed.
 */
#include "tools/crosshair/DistanceModeView.h"

#include "tools/crosshair/AnchoredView.h"

#include <QPainter>

#include <cmath>

namespace solvandra {

namespace {

// Two measurements draw alike when they have the same point and the same runs.
bool drawsAlike(const DistanceInfo& a, const DistanceInfo& b)
{
    // Only the point, container and the four runs are compared; other DistanceInfo fields changing
    // causes no redraw.
    return a.pivot == b.pivot && a.container == b.container && a.left == b.left && a.right == b.right && a.up == b.up
        && a.down == b.down;
}

bool drawsAlike(const std::optional<DistanceInfo>& a, const std::optional<DistanceInfo>& b)
{
    // Two empty optionals are alike; an empty one and a set one never are.
    return a.has_value() == b.has_value() && (!a || drawsAlike(*a, *b));
}

} // namespace

QPainterPath linesPath(const DistanceInfo& info)
{
    QPainterPath path;
    // Winding fill keeps the square where a horizontal and a vertical rectangle cross filled;
    // odd-even fill would leave it empty.
    path.setFillRule(Qt::WindingFill);
    const auto rects = info.lineRects();
    for (const auto* list : {&rects.horizontal, &rects.vertical}) {
        // Only the origin is floored; the size is kept. For example, x 10.6 with width 1 becomes x
        // 10 with width 1.
        for (const Rect& r : *list)
            path.addRect(QRectF(std::floor(r.origin.x), std::floor(r.origin.y), r.size.width, r.size.height));
    }
    return path;
}

ActiveDistanceModeView::ActiveDistanceModeView(const ViewEnvironment& environment,
                                               std::shared_ptr<CrosshairStore> store, QWidget* parent)
    : CrosshairLayerView(environment, std::move(store), parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    refresh();
}

void ActiveDistanceModeView::refresh()
{
    const auto& info = store_->distanceInfo.get();
    const QColor color = lineColor();
    if (drawsAlike(info, drawn_) && color == drawnColor_)
        return;
    // The old bounds are taken before drawnPath_ is replaced, so the repaint covers both old and
    // new lines and the old ones get erased.
    const QRect before = drawnPath_.boundingRect().toAlignedRect();
    drawn_ = info;
    drawnPath_ = info ? linesPath(*info) : QPainterPath();
    drawnColor_ = color;
    // An empty path has an empty bounding rect, so going to or from no measurement repaints only
    // the other side.
    update(QRegion(before) + drawnPath_.boundingRect().toAlignedRect());
}

void ActiveDistanceModeView::paintEvent(QPaintEvent*)
{
    // Nothing to draw when there is no live measurement.
    if (drawnPath_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(drawnPath_, drawnColor_);
}

DistanceModeView::DistanceModeView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                                   std::shared_ptr<CrosshairGroupStore> group, QWidget* parent)
    : CrosshairLayerView(environment, std::move(store), parent), group_(std::move(group))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    refresh();
}

void DistanceModeView::refresh()
{
    const auto& distances = group_->distances.get();
    const QColor color = lineColor();
    // The four-iterator std::equal also compares lengths, so keeping a third distance after two
    // makes sameList false.
    const bool sameList = std::equal(distances.begin(), distances.end(), drawn_.begin(), drawn_.end(),
                                     [](const DistanceInfo& a, const DistanceInfo& b) { return drawsAlike(a, b); });
    if (sameList && color == drawnColor_)
        return;
    drawnColor_ = color;
    // A colour-only change keeps the captions as they are and just recolours them below.
    if (!sameList) {
        drawn_ = distances;
        // Every caption is rebuilt from the new list, so captions_ stays one per drawn distance,
        // in list order.
        for (auto* caption : captions_)
            delete caption;
        captions_.clear();
        for (const DistanceInfo& info : drawn_) {
            auto* caption = new AnchoredText(environment(), this);
            caption->setColors(colors().secondaryControl, colors().text);
            caption->setText(info.sizeText());
            // Each caption is anchored to a 1×1 rectangle at the pivot, inside the measurement's
            // container.
            caption->setPlacement(Rect(info.pivot, Size{1, 1}), info.container,
                                  CrosshairStore::defaultAnchorPriorities(), captionOffset);
            caption->show();
            captions_.push_back(caption);
        }
    }
    // Runs on every change, so existing captions also take the current secondaryControl and text
    // colours.
    for (auto* caption : captions_)
        caption->setColors(colors().secondaryControl, colors().text);
    update();
}

void DistanceModeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each path is rebuilt on every paint from the kept list; none is cached.
    for (const DistanceInfo& info : drawn_)
        painter.fillPath(linesPath(info), drawnColor_);
}

} // namespace solvandra
