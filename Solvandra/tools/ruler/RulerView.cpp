/*
 * Draws one ruler and turns pointer input into store changes. A press is hit-tested by mapping it
 * through the inverse of the box transform into box-local points (origin at the top-leading
 * corner, y down). The press then picks a settings-icon toggle, a handle resize, or a body drag
 * that moves or rotates the ruler. Location and angle are drawn from animated values that chase
 * the store's published values, while length and the rest are read from the store directly. The
 * info badge layout is recomputed on every refresh, and hit-testing, the click region and painting
 * all use it.
 */
#include "tools/ruler/RulerView.h"

#include "common/AnimatedValue.h"
#include "common/Cursors.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "keyboard/EscapeKey.h"
#include "platform/HeldModifiers.h"
#include "platform/PointerSource.h"
#include "platform/ScreenCoordinates.h"
#include "tools/ruler/CaliperJawView.h"
#include "tools/ruler/HandleView.h"
#include "tools/ruler/MarkingsView.h"
#include "tools/ruler/RulerSettingsView.h"
#include "tools/ruler/RulerStore.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <numbers>

namespace solvandra {

namespace {

// 20 + 60 = 80 points: the jaw row plus the body.
constexpr double boxHeight = RulerStore::handleHeight + RulerStore::bodyHeight;

// A 200-point scale gives a 228-point box: one 14-point end handle on each side.
double boxWidth(double length) { return length + 2 * RulerStore::endInset; }

// The settings form in a transient panel below the icon, its arrow pointing up at the icon (above
// it, arrow down, where the screen leaves no room below). A click anywhere else closes it and
// does nothing more; Escape closes it without closing the ruler.
class SettingsPopover final : public QWidget {
public:
    static constexpr int arrowHeight = 8;

    // Qt::Popup closes the panel on any outside click, and WA_NoMouseReplay keeps that click from
    // reaching the widget beneath. So a click on the icon while the panel is open only closes it.
    SettingsPopover(const ViewEnvironment& environment, std::shared_ptr<RulerStore> store, std::function<void()> onHide)
        : onHide_(std::move(onHide))
    {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_NoMouseReplay);
        layout_ = new QVBoxLayout(this);
        // A fixed-size constraint makes adjustSize take the form's size hint plus the margins.
        layout_->setSizeConstraint(QLayout::SetFixedSize);
        form_ = new RulerSettingsView(environment, std::move(store));
        layout_->addWidget(form_);
        // Forces a native window so windowHandle() exists for keepOwnEscape.
        winId();
        if (windowHandle())
            keepOwnEscape(windowHandle());
    }

    RulerSettingsView* form() const { return form_; }

    // Places the panel at an anchor in global coordinates (Qt's, y down).
    void place(const QRect& anchor)
    {
        // The first pass measures the height with the arrow room included, so that below_ can be
        // decided.
        layout_->setContentsMargins(0, arrowHeight, 0, 0);
        adjustSize();
        // With no screen under the anchor, a 16384-point square stands in as the area.
        QRect area(QPoint(0, 0), QSize(1 << 14, 1 << 14));
        if (const QScreen* screen = QGuiApplication::screenAt(anchor.center()))
            area = screen->geometry();
        // The panel goes below when it fits there, and also when it fits neither below nor above.
        below_ = anchor.bottom() + height() <= area.bottom() || anchor.top() - height() < area.top();
        layout_->setContentsMargins(0, below_ ? arrowHeight : 0, 0, below_ ? 0 : arrowHeight);
        adjustSize();
        int x = anchor.center().x() - width() / 2;
        // The max keeps the upper bound at or above area.left() when the panel is wider than the
        // screen, as std::clamp needs.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - width()));
        // Anchor centre 500 and width 300 put x at 350 and the arrow at 150, before any clamping.
        arrowX_ = anchor.center().x() - x;
        // QRect::bottom() is the last row inside the anchor, so +1 is the first row below it.
        move(x, below_ ? anchor.bottom() + 1 : anchor.top() - height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double a = arrowHeight;
        // The arrow's tip stays off the rounded corners, at least arrowHeight + cornerRadius from
        // either side.
        const double x = std::clamp(double(arrowX_), a + Theme::cornerRadius, width() - a - Theme::cornerRadius);
        QPolygonF arrow;
        // The base row lies one point inside the form, which begins arrowHeight from that edge.
        if (below_)
            arrow << QPointF(x - a, a + 1) << QPointF(x, 0) << QPointF(x + a, a + 1);
        else
            arrow << QPointF(x - a, height() - a - 1) << QPointF(x, height()) << QPointF(x + a, height() - a - 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(panelBackground(form_->colors()));
        painter.drawPolygon(arrow);
    }
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        // The exchange runs onHide at most once, however many times the panel is hidden.
        if (auto hide = std::exchange(onHide_, nullptr))
            hide();
    }

private:
    std::function<void()> onHide_;
    QVBoxLayout* layout_;
    RulerSettingsView* form_;
    bool below_ = true;
    int arrowX_ = 0;
};

} // namespace

RulerView::RulerView(const ViewEnvironment& environment, std::shared_ptr<RulerStore> store, QWidget* parent)
    : EnvironmentView(environment, parent),
      store_(std::move(store)),
      locationX_(new AnimatedValue(
          store_->location->x, [this] { scheduleRefresh(); }, this)),
      locationY_(new AnimatedValue(
          store_->location->y, [this] { scheduleRefresh(); }, this)),
      angle_(new AnimatedValue(
          store_->angle, [this] { scheduleRefresh(); }, this)),
      jawOpacity_(new AnimatedValue(
          store_->hasCalipers ? 1 : 0, [this] { update(); }, this))
{
    // A function that reads the held modifiers; each later use checks it for null and falls back
    // to no flags.
    modifierFlags = heldModifierFlags;
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    RulerStore& s = *store_;
    // Location and angle follow the store, animated when the change asked for it.
    subscriptions_.push_back(s.location.sink([this](const Point& location) {
        const auto animation = currentAnimation();
        locationX_->setTarget(location.x, animation);
        locationY_->setTarget(location.y, animation);
    }));
    subscriptions_.push_back(s.angle.sink([this](double angle) { angle_->setTarget(angle, currentAnimation()); }));
    subscriptions_.push_back(
        s.hasCalipers.sink([this](bool shown) { jawOpacity_->setTarget(shown ? 1 : 0, Animation::easeOut(0.25)); }));
    const auto refreshOnChange = [this](auto& published) {
        subscriptions_.push_back(published.publisher().sink([this](const auto&) { scheduleRefresh(); }));
    };
    refreshOnChange(s.length);
    refreshOnChange(s.unit);
    refreshOnChange(s.pointerOffset);
    refreshOnChange(s.showInRadians);
    refreshOnChange(s.isActive);
    // Builds the first badge layout.
    refresh();
}

RulerView::~RulerView()
{
    // Subscriptions go first so that no store change calls into a view being torn down.
    subscriptions_.clear();
    if (popover_)
        popover_->close();
    // The tooltip only belongs to this view while the icon is hovered.
    if (hovered_ == Part::settingsIcon)
        ToolTip::hide();
}

QTransform RulerView::boxTransform(Point location, double angle, double length)
{
    // The anchor is the box's bottom-leading corner; the box turns about it.
    QTransform transform;
    // The box's bottom-leading corner: for location (500, 300) and length 200, that is (386, 340).
    // Qt's rotate turns clockwise on screen with y down, and the last translate moves the origin
    // to the box's top-leading corner.
    transform.translate(location.x - boxWidth(length) / 2, location.y + boxHeight / 2);
    transform.rotate(angle);
    transform.translate(0, -boxHeight);
    return transform;
}

QTransform RulerView::boxTransform() const
{
    // Animated location and angle, so hit-testing follows what is drawn, but the length comes
    // straight from the store.
    return boxTransform(Point{locationX_->value(), locationY_->value()}, angle_->value(), store_->length);
}

double RulerView::jawOpacity() const { return jawOpacity_->value(); }

RulerView::Part RulerView::part(QPointF point) const
{
    bool invertible = false;
    const QTransform inverse = boxTransform().inverted(&invertible);
    if (!invertible)
        return Part::none;
    const QPointF local = inverse.map(point);
    const double length = store_->length;
    // The order matters: the icon wins over the handles, and the handles win over the body. Points
    // on the badge outside the box still count as body.
    if (RulerInfoView::iconRect(badge_, store_->isUpsideDown()).contains(local))
        return Part::settingsIcon;
    if (QRectF(0, RulerStore::handleHeight, HandleView::width, HandleView::height).contains(local))
        return Part::leadingHandle;
    if (QRectF(length + RulerStore::endInset, RulerStore::handleHeight, HandleView::width, HandleView::height)
            .contains(local))
        return Part::trailingHandle;
    if (QRectF(0, 0, boxWidth(length), boxHeight).contains(local) || RulerInfoView::badgeRect(badge_).contains(local))
        return Part::body;
    return Part::none;
}

QPointF RulerView::inHandle(QPointF viewPoint, CaliperSide side) const
{
    // The handle as it lies now in the store, which is where the resize puts it.
    const RulerStore& s = *store_;
    const QPointF local = boxTransform(s.location, s.angle, s.length).inverted().map(viewPoint);
    // Each handle starts below the jaw row, the leading one at x 0 and the trailing one after the
    // scale.
    const double originX = side == CaliperSide::leading ? 0 : s.length + RulerStore::endInset;
    return local - QPointF(originX, RulerStore::handleHeight);
}

QRectF RulerView::iconRectInView() const
{
    return boxTransform().mapRect(RulerInfoView::iconRect(badge_, store_->isUpsideDown()));
}

void RulerView::dragChanged(QPointF location, QPointF translation, ModifierFlags flags)
{
    RulerStore& s = *store_;
    switch (dragOperation_) {
    case DragOperation::none:
        // Only command alone rotates; command with shift, or no modifier flags at all, translates.
        dragOperation_ = flags == modifier::command ? DragOperation::rotation : DragOperation::translation;
        return;
    case DragOperation::translation:
        // The first move only records the resting location. The translation is measured from the
        // press point, so the move is still counted from then on.
        if (!hasDragStarted_) {
            restingLocation_ = s.location;
            hasDragStarted_ = true;
            return;
        }
        s.location = Point{restingLocation_.x + translation.x(), restingLocation_.y + translation.y()};
        // Uses the pointer's screen position, so the window follows the pointer onto another
        // screen.
        s.moveWindowToScreen(PointerSource::shared().mouseLocation());
        return;
    case DragOperation::rotation: {
        const Point anchor = s.rotationAnchor();
        const double pointerAngle =
            std::atan2(location.y() - anchor.y, location.x() - anchor.x) * 180 / std::numbers::pi;
        if (!hasDragStarted_) {
            // Keeps the grip offset: with the pointer at 30 and the angle at 10, the offset is 20,
            // and a pointer later at 50 sets 30.
            dragStartAngle_ = pointerAngle - s.angle;
            hasDragStarted_ = true;
            return;
        }
        // setAngle normalises, so atan2's jump at ±180 does no harm; shift snaps.
        s.setAngle(pointerAngle - dragStartAngle_, (flags & modifier::shift) != 0);
        return;
    }
    }
}

void RulerView::dragEnded()
{
    hasDragStarted_ = false;
    dragOperation_ = DragOperation::none;
}

void RulerView::mousePressEvent(QMouseEvent* event)
{
    // A second button, or a press while one part is held, is passed on.
    if (event->button() != Qt::LeftButton || pressed_ != Part::none) {
        event->ignore();
        return;
    }
    // From the global position: the window may have moved to another screen since the event left
    // the server.
    const QPointF position = mapFromGlobal(event->globalPosition());
    const Part hit = part(position);
    switch (hit) {
    case Part::none:
        // Ignored presses on empty window areas are left for others to handle.
        event->ignore();
        return;
    case Part::settingsIcon:
        // The icon acts on release.
        break;
    case Part::leadingHandle:
    case Part::trailingHandle: {
        const CaliperSide side = hit == Part::leadingHandle ? CaliperSide::leading : CaliperSide::trailing;
        resize_.emplace(side, *store_);
        resize_->began(inHandle(position, side));
        break;
    }
    case Part::body:
        pressLocation_ = position;
        // This first call only chooses between move and rotation.
        dragChanged(position, QPointF(0, 0), modifierFlags ? modifierFlags() : 0);
        break;
    }
    pressed_ = hit;
    event->accept();
}

void RulerView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF position = mapFromGlobal(event->globalPosition());
    // Modifiers are read only while a part is held.
    const ModifierFlags flags = pressed_ != Part::none && modifierFlags ? modifierFlags() : 0;
    switch (pressed_) {
    case Part::none:
        hover(part(position));
        return;
    case Part::settingsIcon:
        return;
    case Part::leadingHandle:
    case Part::trailingHandle:
        if (resize_)
            resize_->changed(inHandle(position, resize_->caliperSide()), flags);
        return;
    case Part::body:
        dragChanged(position, position - pressLocation_, flags);
        return;
    }
}

void RulerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF position = mapFromGlobal(event->globalPosition());
    // pressed_ is cleared before the work below, so a nested event sees nothing held.
    const Part released = std::exchange(pressed_, Part::none);
    switch (released) {
    case Part::none:
        event->ignore();
        return;
    case Part::settingsIcon:
        // Releasing off the icon cancels the toggle.
        if (part(position) == Part::settingsIcon)
            setPopoverVisible(!isPopoverVisible_);
        break;
    case Part::leadingHandle:
    case Part::trailingHandle:
        if (resize_)
            resize_->ended();
        resize_.reset();
        break;
    case Part::body:
        dragEnded();
        break;
    }
    // Re-hit-tests so the cursor and tooltip match the pointer's spot after the drag.
    hover(part(position));
    event->accept();
}

void RulerView::leaveEvent(QEvent* event)
{
    hover(Part::none);
    EnvironmentView::leaveEvent(event);
}

void RulerView::hover(Part now)
{
    const Part before = std::exchange(hovered_, now);
    const auto isHandle = [](Part part) { return part == Part::leadingHandle || part == Part::trailingHandle; };
    // The cursor changes only on crossing into or out of the handles, so moving from one handle to
    // the other keeps it.
    if (isHandle(now) && !isHandle(before))
        setCursor(Cursors::resizeEastWest());
    else if (!isHandle(now) && isHandle(before))
        setCursor(Qt::ArrowCursor);
    if (now == Part::settingsIcon && before != Part::settingsIcon) {
        auto* label = new QLabel(RulerInfoView::settingsTooltip);
        label->setTextFormat(Qt::PlainText);
        const QRectF icon = iconRectInView();
        const QRectF global(mapToGlobal(icon.topLeft()), icon.size());
        ToolTip::show(new TooltipContainer(label, theme()), ScreenCoordinates::current().fromQt(global));
    } else if (now != Part::settingsIcon && before == Part::settingsIcon) {
        ToolTip::hide();
    }
}

RulerSettingsView* RulerView::settingsView() const
{
    auto* popover = dynamic_cast<SettingsPopover*>(popover_.data());
    // Returns null whenever the panel is not shown.
    return popover && isPopoverVisible_ ? popover->form() : nullptr;
}

void RulerView::setPopoverVisible(bool visible)
{
    // Repeating the current state does nothing, so no second panel is ever made.
    if (visible == isPopoverVisible_)
        return;
    isPopoverVisible_ = visible;
    if (!visible) {
        // Closing deletes the panel (WA_DeleteOnClose); its hide callback then clears the flag
        // again, which changes nothing.
        if (popover_)
            popover_->close();
        return;
    }
    if (hovered_ == Part::settingsIcon)
        ToolTip::hide();
    QPointer<RulerView> self(this);
    // The callback clears the flag when the panel closes on its own, through an outside click or
    // Escape. The QPointer skips this once the view is gone.
    auto* popover = new SettingsPopover(environment(), store_, [self] {
        if (self)
            self->isPopoverVisible_ = false;
    });
    popover_ = popover;
    const QRectF icon = iconRectInView();
    popover->place(QRect(mapToGlobal(icon.topLeft()).toPoint(), icon.size().toSize()));
    popover->show();
}

void RulerView::scheduleRefresh()
{
    update();
    // On the next pass: a published change reaches us before the store holds it.
    nextPassRefresh_.schedule();
}

void RulerView::refresh()
{
    // The badge layout depends on the store's values and the fonts, so each refresh lays it out
    // again.
    badge_ = RulerInfoView::layout(*store_, fonts());
    update();
}

ClickRegion RulerView::clickRegion() const
{
    const QTransform box = boxTransform();
    // Cut to the window: a long ruler reaches far beyond it, and only what shows takes clicks.
    const QPolygonF window{QRectF(rect())};
    return ClickRegion()
        .add(box.map(QPolygonF(QRectF(0, 0, boxWidth(store_->length), boxHeight))).intersected(window))
        .add(box.map(QPolygonF(RulerInfoView::badgeRect(badge_))).intersected(window));
}

void RulerView::resizeEvent(QResizeEvent* event)
{
    EnvironmentView::resizeEvent(event);
    // A new size may change the badge layout, so it is laid out again.
    refresh();
}

void RulerView::environmentDidChange()
{
    // Fonts may have changed, so the badge is laid out first, before the base class reacts.
    refresh();
    EnvironmentView::environmentDidChange();
}

void RulerView::paintEvent(QPaintEvent*)
{
    const RulerStore& s = *store_;
    const BaseColorTheme& colors = this->colors();
    const double length = s.length;
    QPainter painter(this);
    const QTransform box = boxTransform();
    painter.setTransform(box);
    // Only the part of a long ruler that lies in the window is drawn.
    const QRectF visible = box.inverted().mapRect(QRectF(rect()));

    if (jawOpacity() > 0) {
        painter.setOpacity(jawOpacity());
        CaliperJawView::paint(painter, CaliperSide::leading, colors);
        // The trailing jaw sits over the trailing handle, past the scale.
        painter.translate(length + RulerStore::endInset, 0);
        CaliperJawView::paint(painter, CaliperSide::trailing, colors);
        painter.setTransform(box);
        painter.setOpacity(1);
    }

    painter.translate(0, RulerStore::handleHeight);
    HandleView::paint(painter, colors, s.isActive);
    painter.translate(length + RulerStore::endInset, 0);
    HandleView::paint(painter, colors, s.isActive);
    // Resets the transform, because each handle was placed by translating.
    painter.setTransform(box);

    painter.save();
    painter.translate(RulerStore::endInset, RulerStore::handleHeight);
    // The scale area lies between the end handles, below the jaw row.
    painter.setClipRect(QRectF(0, 0, length, RulerStore::bodyHeight));
    painter.fillRect(QRectF(0, 0, length, RulerStore::bodyHeight), colors.background);
    // Antialiasing is set inside save/restore, so it covers only the markings.
    painter.setRenderHint(QPainter::Antialiasing);
    MarkingsView::paint(painter, s, colors, fonts(), length, RulerStore::bodyHeight,
                        visible.left() - RulerStore::endInset, visible.right() - RulerStore::endInset);
    painter.restore();

    // Painted last, so the badge lies over the body.
    RulerInfoView::paint(painter, badge_, s, theme(), devicePixelRatioF());
}

} // namespace solvandra
