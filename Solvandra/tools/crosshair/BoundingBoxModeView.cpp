/*
 * Shows bounding boxes for the crosshair tool on one screen. ActiveBoundingBoxModeView turns a
 * left-button press, motion and release into either a drag or a click. A drag writes the selected
 * rectangle into the store; a click shows the help. At the end of a drag, the view asks the store
 * to detect a box and animates the rectangle onto it. After a delay, the result moves into the
 * active group's boundingInfo. BoundingBoxModeView mirrors the group's kept boxes and pending box,
 * outlining each one and rebuilding one caption widget per box whenever that set changes.
 */
#include "tools/crosshair/BoundingBoxModeView.h"

#include "base/Clock.h"
#include "tools/crosshair/AnchoredView.h"
#include "tools/crosshair/BoundingBoxInfoView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace solvandra {

namespace {

QRect repaintArea(const std::optional<Rect>& rect)
{
    if (!rect)
        return {};
    // The outline straddles the edge: half a point outside.
    return QRectF(rect->minX(), rect->minY(), rect->width(), rect->height()).adjusted(-2, -2, 2, 2).toAlignedRect();
}

Rect interpolate(const Rect& from, const Rect& to, double t)
{
    // A t of 0 gives from and a t of 1 gives to; halfway between widths of 100 and 60 is 80.
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(from.origin.x, to.origin.x), mix(from.origin.y, to.origin.y), mix(from.size.width, to.size.width),
            mix(from.size.height, to.size.height)};
}

// Boxes draw alike when they have the same box and window.
bool drawsAlike(const BoundingBoxInfo& a, const BoundingBoxInfo& b)
{
    return a.box == b.box && a.container == b.container;
}

} // namespace

ActiveBoundingBoxModeView::ActiveBoundingBoxModeView(const ViewEnvironment& environment,
                                                     std::shared_ptr<CrosshairStore> store,
                                                     std::shared_ptr<CrosshairGroupStore> group, QWidget* parent)
    : CrosshairLayerView(environment, std::move(store), parent),
      group_(std::move(group)),
      boxAnimation_(boxAnimationDuration, ViewAnimation::Curve::easeOut, [this] { refresh(); })
{
    // The first refresh draws whatever rectangle the store already holds.
    refresh();
}

std::optional<Rect> ActiveBoundingBoxModeView::drawnRect() const
{
    const auto& current = store_->boundingRect.get();
    // The shrinking shows only while the store still holds the box it shrinks onto.
    if (current && boxAnimation_.isRunning() && *current == animationTo_)
        return interpolate(animationFrom_, animationTo_, boxAnimation_.progress());
    return current;
}

void ActiveBoundingBoxModeView::refresh()
{
    const auto rect = drawnRect();
    const QColor color = lineColor();
    // If the rectangle and colour are unchanged, nothing is repainted. Otherwise both the old and
    // the new areas are invalidated, so the old outline is erased.
    if (rect == drawn_ && color == drawnColor_)
        return;
    const QRect before = repaintArea(drawn_);
    drawn_ = rect;
    drawnColor_ = color;
    update(QRegion(before) + repaintArea(drawn_));
}

void ActiveBoundingBoxModeView::paintEvent(QPaintEvent*)
{
    if (!drawn_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRectView(painter, *drawn_, drawnColor_);
}

void ActiveBoundingBoxModeView::pointerPressed(QPointF at)
{
    pressedAt_ = at;
    dragging_ = false;
}

void ActiveBoundingBoxModeView::pointerDragged(QPointF at)
{
    if (!pressedAt_)
        return;
    const QPointF moved = at - *pressedAt_;
    // Until the pointer has moved 5 points, the gesture may still be a click. A move of 3 by 4 is
    // exactly 5 and starts the drag; once dragging has started, smaller moves are reported too.
    if (!dragging_ && std::hypot(moved.x(), moved.y()) < minimumDragDistance)
        return;
    dragging_ = true;
    dragChanged({pressedAt_->x(), pressedAt_->y()}, {at.x(), at.y()});
}

void ActiveBoundingBoxModeView::pointerReleased(QPointF)
{
    if (!pressedAt_)
        return;
    // The gesture state is cleared before dragEnded or tapEnded runs, so the next press starts
    // from scratch.
    const bool dragged = dragging_;
    pressedAt_.reset();
    dragging_ = false;
    if (dragged)
        dragEnded();
    else
        tapEnded();
}

void ActiveBoundingBoxModeView::dragChanged(Point start, Point current)
{
    const auto window = group_->window.lock();
    if (!window)
        return;
    // The first change of a drag always selects; Space held from then on moves the rectangle.
    if (selector_.mode != SelectionHandler::Mode::none)
        selector_.mode = store_->isSpaceKeyDown.get() ? SelectionHandler::Mode::move : SelectionHandler::Mode::select;
    selector_.update(start, current);
    const Rect frame = window->frame();
    // The selection is clipped to the window's own area, with its origin at 0,0, so the rectangle
    // never extends beyond the window.
    store_->boundingRect = selector_.selectedRect().intersection(Rect(0, 0, frame.width(), frame.height()));
}

void ActiveBoundingBoxModeView::dragEnded()
{
    selector_.mode = SelectionHandler::Mode::none;
    const auto dragged = store_->boundingRect.get();
    if (!dragged)
        return;
    const auto result = store_->detectBoundingBox(*dragged);
    // Nothing found: the rectangle stays as drawn.
    if (!result)
        return;
    // The animation runs from the rectangle as dragged to the detected box. drawnRect uses these
    // two rectangles only while the store still holds animationTo_.
    animationFrom_ = *dragged;
    animationTo_ = result->box;
    boxAnimation_.start();
    store_->boundingRect = result->box;
    // The hand-over happens even when this view is gone by then (the mode changed); it only
    // needs the store. The active screen has not changed: it stays while a rectangle is shown.
    std::weak_ptr<CrosshairStore> weak = store_;
    const BoundingBoxInfo found = *result;
    // The store's rectangle is cleared and the box moves into the active group 0.21 seconds later,
    // just after the 0.2-second shrinking animation has finished.
    Clock::shared().schedule(handOverDelay, [weak, found] {
        auto store = weak.lock();
        if (!store)
            return;
        store->boundingRect = std::nullopt;
        if (const auto group = store->activeGroup.get())
            group->boundingInfo = found;
    });
}

void ActiveBoundingBoxModeView::tapEnded()
{
    store_->showHelpMessage = true;
    // Every click hides the help 3 seconds later, also the help a later click showed.
    std::weak_ptr<CrosshairStore> weak = store_;
    Clock::shared().schedule(helpDuration, [weak] {
        if (auto store = weak.lock())
            store->showHelpMessage = false;
    });
}

void ActiveBoundingBoxModeView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts the gesture; presses from other buttons are ignored and pass on
    // to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pointerPressed(event->position());
}

void ActiveBoundingBoxModeView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Motion without the left button held is accepted but changes nothing.
    if (event->buttons() & Qt::LeftButton)
        pointerDragged(event->position());
}

void ActiveBoundingBoxModeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pointerReleased(event->position());
}

BoundingBoxModeView::BoundingBoxModeView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                                         std::shared_ptr<CrosshairGroupStore> group, QWidget* parent)
    : CrosshairLayerView(environment, std::move(store), parent), group_(std::move(group))
{
    refresh();
}

void BoundingBoxModeView::refresh()
{
    const auto& kept = group_->boundingBoxes.get();
    const auto& pending = group_->boundingInfo.get();
    const QColor color = lineColor();
    const bool active = store_->isActive.get();
    // The lists are compared box by box with drawsAlike, so changes in other fields of the info do
    // not rebuild the captions. Lists of different lengths count as changed.
    const bool sameKept = std::equal(kept.begin(), kept.end(), kept_.begin(), kept_.end(),
                                     [](const auto& a, const auto& b) { return drawsAlike(a, b); });
    const bool samePending =
        pending.has_value() == pending_.has_value() && (!pending || drawsAlike(*pending, *pending_));
    if (sameKept && samePending && color == drawnColor_ && active == drawnActive_)
        return;
    drawnColor_ = color;
    drawnActive_ = active;
    if (!sameKept || !samePending) {
        kept_ = kept;
        pending_ = pending;
        // When any box changes, all the captions are rebuilt together. The old widgets are deleted
        // and new ones are made in order: the kept boxes first, then the pending box, which gets
        // the primary colour while the tool is active.
        for (auto* caption : captions_)
            delete caption;
        captions_.clear();
        auto add = [this](const BoundingBoxInfo& info, QColor BaseColorTheme::*activeColor) {
            auto* caption = new BoundingBoxInfoView(environment(), store_, group_, info, activeColor, this);
            caption->show();
            captions_.push_back(caption);
        };
        for (const auto& info : kept_)
            add(info, &BaseColorTheme::secondaryControl);
        if (pending_)
            add(*pending_, &BaseColorTheme::primary);
    }
    // A change of colour or of the active flag alone only repaints the existing captions, which
    // read the active flag whenever they paint.
    for (auto* caption : captions_)
        caption->update();
    update();
}

void BoundingBoxModeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& info : kept_)
        paintRectView(painter, info.box, drawnColor_);
    if (pending_)
        paintRectView(painter, pending_->box, drawnColor_);
}

} // namespace solvandra
