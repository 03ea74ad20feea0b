/*
 * Shows tooltips through one window shared by the whole process. show() puts a content widget into
 * it, places it against an anchor rectangle in the platform's screen coordinates, arms a hide on
 * the shared clock, and brings the window to the front. TooltipContainer wraps content in a
 * rounded, themed panel. TooltipModifier watches a widget's enter and leave events, building a
 * fresh container on hover and hiding the tooltip on leave.
 */
#include "common/ToolTip.h"

#include "common/EnvironmentView.h"
#include "common/Theme.h"
#include "common/ToolTipWindow.h"
#include "base/Clock.h"
#include "base/MainQueue.h"
#include "platform/PointerSource.h"
#include "platform/ScreenCoordinates.h"
#include "services/ScreenService.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// The pending hide, on the shared clock; cancelled while nothing is shown.
Cancellable& hideTimer()
{
    static Cancellable* timer = new Cancellable; // lives as long as the tooltip window
    return *timer;
}

// Edges are compared inclusively, so a tooltip that touches a screen edge still counts as
// contained.
bool containsRect(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY()
        && inner.maxY() <= outer.maxY();
}

} // namespace

ToolTipWindow& ToolTip::window()
{
    // One window serves every tooltip for the whole process; only its content changes.
    static ToolTipWindow* window = new ToolTipWindow;
    return *window;
}

void ToolTip::show(QWidget* content, const QWidget* anchorView, double duration)
{
    // A null anchor view leaves a default-constructed Rect as the anchor.
    Rect anchor;
    if (anchorView) {
        // The widget's global top-left plus its size is converted from Qt's coordinates into the
        // ones origin() works in.
        const QRectF global(QPointF(anchorView->mapToGlobal(QPoint(0, 0))), QSizeF(anchorView->size()));
        anchor = ScreenCoordinates::current().fromQt(global);
    }
    show(content, anchor, duration);
}

void ToolTip::show(QWidget* content, const Rect& anchor, double duration)
{
    window().setContentView(content);
    position(anchor);
    // A non-finite or negative duration falls back to defaultDuration, and the upper bound of 2e6
    // keeps the delay passed to the clock finite and bounded.
    if (!std::isfinite(duration) || duration < 0)
        duration = defaultDuration;
    // The new hide is kept in hideTimer so that hide() can cancel it.
    hideTimer() = Clock::shared().after(std::min(duration, 2e6), [] { ToolTip::hide(); });
    window().orderFront();
}

void ToolTip::hide()
{
    hideTimer().cancel();
    window().orderOut();
}

bool ToolTip::isShown() { return window().isVisible(); }

void ToolTip::position(const Rect& anchor)
{
    ToolTipWindow& w = window();
    // The layout is brought up to date first, so width and height reflect the new content. The
    // screen used is the one under the mouse pointer, not necessarily the anchor's.
    w.layoutIfNeeded();
    const auto screen = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    w.setFrameOrigin(origin(anchor, Size{double(w.width()), double(w.height())},
                            screen ? std::optional<Rect>(screen->frame) : std::nullopt));
}

Point ToolTip::origin(const Rect& anchor, Size tooltip, const std::optional<Rect>& screen)
{
    // Here y grows upward: the anchor's maxY is its top, so the tooltip first sits verticalOffset
    // above it. Example, taking verticalOffset as 10: the screen spans 0 to 1000, the anchor's y
    // spans 980 to 990, and the tooltip is 50 high. The tooltip would span 1000 to 1050, past the
    // top, so y becomes 980 − 50 − 10 = 920, below the anchor.
    const Point above{anchor.minX(), anchor.maxY() + verticalOffset};
    if (!screen)
        return above;
    const Rect& s = *screen;
    const Rect f{above, tooltip};
    if (containsRect(s, f))
        return above;
    double x = f.minX();
    double y = f.minY();
    // The left check runs before the right one, so a tooltip wider than the screen ends up placed
    // by the right-edge rule.
    if (s.minX() > f.minX())
        x = s.minX();
    // Wider than the screen: aligned with its right edge, the left part off the screen.
    if (f.maxX() > s.maxX())
        x = s.maxX() - f.width();
    if (s.minY() > f.minY())
        y = s.minY();
    // Past the top: the other side of the anchor.
    if (f.maxY() > s.maxY())
        y = anchor.minY() - f.height() - verticalOffset;
    return {x, y};
}

TooltipContainer::TooltipContainer(QWidget* content, const Theme& theme, QWidget* parent)
    : QWidget(parent), background_(panelBackground(theme.color().get()))
{
    // Text colours go into the palette so that content painted the default way, such as a QLabel,
    // picks up the theme's text colour along with the caption font.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, theme.color().get().text);
    palette.setColor(QPalette::Text, theme.color().get().text);
    setPalette(palette);
    setFont(theme.font().get().caption2Font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    // Null content leaves an empty, padded panel.
    if (content)
        layout->addWidget(content);
    // Its ideal size, never squeezed.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TooltipContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    // The background was computed once in the constructor, so a container keeps the theme it was
    // created with; TooltipModifier builds a new container on each show.
    painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
}

// Parenting the modifier to the target ties its lifetime to the target, and the event filter sees
// every event the target receives.
TooltipModifier::TooltipModifier(QWidget* target, Info info, const Theme& theme)
    : QObject(target), target_(target), info_(std::move(info)), theme_(theme)
{
    if (target)
        target->installEventFilter(this);
}

TooltipModifier::TooltipModifier(QWidget* target, const QString& text, const Theme& theme)
    : TooltipModifier(
        target,
        [text] {
            // A new label is made for each show, since each container gets its own content.
            auto* label = new QLabel(text);
            label->setTextFormat(Qt::PlainText);
            return label;
        },
        theme)
{
}

bool TooltipModifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        if (event->type() == QEvent::Enter)
            onHover(true);
        else if (event->type() == QEvent::Leave)
            onHover(false);
    }
    // Events are passed on and never consumed.
    return QObject::eventFilter(watched, event);
}

void TooltipModifier::onHover(bool inside)
{
    if (!inside) {
        ToolTip::hide();
        return;
    }
    // An empty size means the widget has no geometry yet, so anchoring to it now would place the
    // tooltip from an empty rectangle.
    if (target_ && !target_->size().isEmpty()) {
        showToolTip();
        return;
    }
    // Not laid out yet: show it once the pending layout has given the widget its place.
    QPointer<TooltipModifier> self(this);
    // The QPointer lets the queued call detect that the modifier was deleted before it ran.
    mainqueue::async([self] {
        if (self)
            self->showToolTip();
    });
}

void TooltipModifier::showToolTip()
{
    // The checks happen at show time, so the deferred path also respects a widget that was
    // disabled in the meantime.
    if (!target_ || !target_->isEnabled())
        return;
    // A view disabled through its environment (a button whose action does not apply) shows none either.
    if (const auto* view = dynamic_cast<const EnvironmentView*>(target_.data()); view && !view->environment().isEnabled)
        return;
    auto* bubble = new TooltipContainer(info_ ? info_() : nullptr, theme_);
    // The container is remembered so that refresh() can tell whether the tooltip on screen is
    // still this modifier's.
    bubble_ = bubble;
    ToolTip::show(bubble, target_.data(), ToolTip::defaultDuration);
}

void TooltipModifier::refresh()
{
    // The tooltip is rebuilt only when this modifier's container is the one on screen, so a
    // refresh never replaces another widget's tooltip. The rebuild also arms a new hide.
    if (bubble_ && ToolTip::isShown() && ToolTip::window().contentView() == bubble_.data())
        showToolTip();
}

} // namespace solvandra
