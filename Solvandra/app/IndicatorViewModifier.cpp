/*
 * Draws the active-tool marker as an overlay on the window that holds a row of tool buttons.
 * setItems records where each button is and repaints when any of them moves. setTool saves the
 * bar's present position as the start and runs progress from 0 to 1. currentBar blends from that
 * start towards a target recomputed on every paint. follow keeps the overlay parented to that
 * window, covering it and stacked above it.
 */
#include "app/IndicatorViewModifier.h"

#include "common/GeometryWatcher.h"
#include "common/Theme.h"
#include "common/ViewAnimation.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace solvandra {

namespace {

// Centre and size are blended separately, so the bar stays centred as it moves. A 4x20 bar centred
// at (0,10) moving to (0,50) is, at t=0.5, a 4x20 bar centred at (0,30). t is used without
// clamping.
QRectF interpolate(const QRectF& from, const QRectF& to, double t)
{
    const QPointF centre = from.center() + (to.center() - from.center()) * t;
    const QSizeF size(from.width() + (to.width() - from.width()) * t,
                      from.height() + (to.height() - from.height()) * t);
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

IndicatorViewModifier::IndicatorViewModifier(const ViewEnvironment& environment, QWidget* content,
                                             PaletteLayoutType layout, double thickness, double length)
    : EnvironmentView(environment, content ? (content->isWindow() ? content : content->window()) : nullptr),
      content_(content),
      layout_(layout),
      thickness_(thickness),
      length_(length),
      animation_(new QVariantAnimation(this))
{
    // Clicks pass through to the buttons underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(animationDuration);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The animation runs on linear time; the spring shapes it.
        progress_ = spring(value.toDouble() * animationDuration / 1000.0);
        update();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        // Sets the bar exactly at rest at the end, whatever the spring gave for the last frame.
        progress_ = 1.0;
        update();
    });
    if (content)
        new GeometryWatcher(content, [this] { follow(); });
    follow();
}

double IndicatorViewModifier::spring(double seconds) { return ViewAnimation::spring(seconds); }

QRectF IndicatorViewModifier::barRect(std::optional<ToolType> tool, const ItemGeometryPreferenceKey::Value& items,
                                      const QWidget* space, PaletteLayoutType layout, double thickness, double length)
{
    // No tool, or no listed button for it, gives an empty rectangle, which paintEvent skips.
    if (!tool)
        return {};
    const auto entry =
        std::find_if(items.begin(), items.end(), [&](const ItemGeometry& item) { return item.type == *tool; });
    if (entry == items.end())
        return {};
    // Resolved in the content's coordinates. With thickness 4, length 20 and a button centred at
    // x=50, a horizontal row's bar is QRectF(40, -6, 20, 4): y from -6 to -2, leaving a 2-point
    // gap above the row.
    const QRectF r = entry->resolve(space);
    // y grows downwards: a horizontal row's bar floats above the buttons.
    if (layout == PaletteLayoutType::horizontal)
        return QRectF(r.center().x() - length / 2, -thickness - thickness / 2, length, thickness);
    return QRectF(-thickness - thickness / 2, r.center().y() - length / 2, thickness, length);
}

void IndicatorViewModifier::setItems(ItemGeometryPreferenceKey::Value items)
{
    items_ = std::move(items);
    // The previous items' watchers are deleted before new ones are made, so repeated calls never
    // pile them up. A watcher already destroyed reads as null through QPointer, and deleting null
    // does nothing.
    for (const auto& watcher : watchers_)
        delete watcher.data();
    watchers_.clear();
    for (const auto& item : items_) {
        if (item.bounds)
            watchers_.emplace_back(new GeometryWatcher(item.bounds, [self = QPointer<IndicatorViewModifier>(this)] {
                if (self)
                    self->update();
            }));
    }
    update();
}

void IndicatorViewModifier::setTool(std::optional<ToolType> tool, bool animated)
{
    // The start is where the bar is drawn right now, so interrupting a slide continues from
    // mid-flight instead of jumping.
    from_ = currentBar();
    tool_ = tool;
    // stop() does not emit finished, so progress_ is set below for both branches.
    animation_->stop();
    if (animated) {
        progress_ = 0.0;
        animation_->start();
    } else {
        // With progress at 1, currentBar returns the target directly.
        progress_ = 1.0;
    }
    update();
}

bool IndicatorViewModifier::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

QRectF IndicatorViewModifier::targetBar() const
{
    return barRect(tool_, items_, content_, layout_, thickness_, length_);
}

QRectF IndicatorViewModifier::currentBar() const
{
    // The target is taken afresh, so a bar in flight follows buttons that move under it.
    return progress_ >= 1.0 ? targetBar() : interpolate(from_, targetBar(), progress_);
}

void IndicatorViewModifier::follow()
{
    if (!content_)
        return;
    // The host is worked out again each time, so if the content moves to another window the
    // overlay moves with it.
    QWidget* host = content_->isWindow() ? content_.data() : content_->window();
    if (parentWidget() != host)
        setParent(host);
    setGeometry(host->rect());
    setVisible(content_->isVisible());
    // Raised on every call, so widgets added to the window later do not cover the bar.
    raise();
    update();
}

void IndicatorViewModifier::paintEvent(QPaintEvent*)
{
    if (!content_)
        return;
    const QRectF bar = currentBar();
    if (bar.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Bars are in the content's coordinates, while the overlay covers the whole window. Shifting
    // by the content's offset in the window, minus the overlay's own position, maps one onto the
    // other.
    painter.translate(content_->mapTo(content_->window(), QPoint(0, 0)) - pos());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors().primary);
    // Half the short side as the radius rounds the ends fully: a 4x20 bar gets radius 2.
    const double radius = std::min(bar.width(), bar.height()) / 2;
    painter.drawRoundedRect(bar, radius, radius);
}

} // namespace solvandra
