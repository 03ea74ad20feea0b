#include "tools/guide/GuideView.h"

#include "base/Animation.h"
#include "tools/guide/GuideGroupStore.h"
#include "tools/guide/GuideStore.h"
#include "tools/guide/GuideToolStore.h"

#include <QFontMetricsF>

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// Qt's raster engine hands a fill of more than about a hundred rows to its thread pool in pieces
// and waits for them: for the thin, full-height bands and lines of thousands of guides that
// hand-over costs far more than the fill itself (seconds for a window of 10,000 guides). A
// rectangle on whole device pixels is filled without antialiasing, which gives it the same
// pixels, in runs of rows few enough for this thread to fill them itself; any other keeps the
// antialiased fill.
void fillInRuns(QPainter& painter, const QRectF& rect, const QColor& color)
{
    constexpr int rowsPerRun = 64;
    const QTransform transform = painter.deviceTransform();
    const QRectF device = transform.mapRect(rect);
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-6; };
    const bool onPixels = transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0
        && whole(device.left()) && whole(device.top()) && whole(device.right()) && whole(device.bottom());
    if (!onPixels || device.height() <= rowsPerRun) {
        painter.fillRect(rect, color);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Run edges in device rows, drawn in the painter's points; the fill rounds them back to rows.
    const QTransform toPoints = transform.inverted();
    const double top = std::round(device.top());
    const double bottom = std::round(device.bottom());
    for (double row = top; row < bottom; row += rowsPerRun) {
        const QRectF run(device.left(), row, device.width(), std::min<double>(rowsPerRun, bottom - row));
        painter.fillRect(toPoints.mapRect(run), color);
    }
    painter.restore();
}

} // namespace

QRectF capsuleLabelRect(const QString& text, const QFont& font, QPointF center)
{
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    // Padded by 4 points left and right, 2 at the top and bottom.
    const QSizeF size(textSize.width() + 8, textSize.height() + 4);
    return {center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height()};
}

void paintCapsuleLabel(QPainter& painter, const QString& text, const QFont& font, QColor textColor, QColor fill,
                       QPointF center)
{
    const QRectF capsule = capsuleLabelRect(text, font, center);
    const QSizeF size = capsule.size();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const double radius = size.height() / 2;
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(capsule, Qt::AlignCenter, text);
    painter.restore();
}

GuideView::GuideView(std::shared_ptr<GuideStore> guide, std::shared_ptr<GuideGroupStore> group,
                     std::shared_ptr<const GuideToolStore> toolStore, std::function<void()> changed)
    : guide_(std::move(guide)),
      group_(std::move(group)),
      toolStore_(std::move(toolStore)),
      changed_(std::move(changed)),
      displayedOffset_(guide_->offset(), [this] { changed_(); })
{
    subscriptions_.push_back(guide_->objectWillChange.sink([this](const Void&) { changed_(); }));
    subscriptions_.push_back(guide_->offsetPublisher().sink([this](const double& offset) { offsetChanged(offset); }));
}

GuideView::~GuideView() = default;

void GuideView::offsetChanged(double offset) { displayedOffset_.setTarget(offset, currentAnimation()); }

GuideView::Colors GuideView::colors(const BaseColorTheme& theme) const
{
    const bool activeGroup = group_->isActive.get();
    const QColor accent = activeGroup ? theme.primary : theme.secondaryControl;
    Colors colors;
    if (!toolStore_->isAppActive.get()) {
        colors.band = Qt::transparent;
    } else if (guide_->isSelected.get()) {
        colors.band = accent;
        colors.band.setAlphaF(colors.band.alphaF() * 0.1);
    } else {
        colors.band = theme.background;
        colors.band.setAlphaF(colors.band.alphaF() * 0.05);
    }
    colors.line = guide_->isLocked.get() ? theme.control : accent;
    colors.capsule = accent;
    return colors;
}

GuideSelectionShape GuideView::band(Size windowSize) const
{
    return GuideSelectionShape{displayedOffset_.value(), guide_->type, windowSize};
}

GuideShape GuideView::line(Size windowSize) const
{
    // The handle shows only while the application is active.
    return GuideShape{displayedOffset_.value(), guide_->type, windowSize, toolStore_->isAppActive.get()};
}

QPointF GuideView::labelCenter(Size windowSize) const
{
    return guide_->type == GuideType::vertical ? QPointF(displayedOffset_.value(), windowSize.height - 100)
                                               : QPointF(100, displayedOffset_.value());
}

QRectF GuideView::pressArea(Size windowSize) const
{
    return toolStore_->isAppActive.get() ? band(windowSize).rect() : line(windowSize).lineRect();
}

QRectF GuideView::paintedArea(Size windowSize) const
{
    // The band holds the line and the handle; the label of a dragged guide may lie anywhere.
    if (dragStarted_)
        return QRectF(0, 0, windowSize.width, windowSize.height);
    return band(windowSize).rect();
}

void GuideView::paint(QPainter& painter, const BaseColorTheme& theme, const FontTheme& fonts, Size windowSize) const
{
    const Colors c = colors(theme);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Rectangles where the shapes are rectangles (the whole band, the line beside the handle):
    // the same pixels as their paths, for far less work with thousands of guides on a screen.
    fillInRuns(painter, band(windowSize).rect(), c.band);
    const GuideShape shape = line(windowSize);
    const QRectF lineRect = shape.lineRect();
    if (!shape.hasHandle) {
        fillInRuns(painter, lineRect, c.line);
    } else {
        // The handle stands on the bottom edge (vertical) or the left edge (horizontal), 20 points
        // long: the line beyond it is a plain rectangle, the rest one path with the handle.
        const bool vertical = shape.type == GuideType::vertical;
        const double along = vertical ? windowSize.height - 20 : 20;
        QRectF plain = lineRect;
        QRectF withHandle = lineRect;
        if (vertical) {
            plain.setBottom(std::max(lineRect.top(), along));
            withHandle.setTop(std::max(lineRect.top(), along));
        } else {
            plain.setLeft(std::min(lineRect.right(), along));
            withHandle.setRight(std::min(lineRect.right(), along));
        }
        if (!plain.isEmpty())
            fillInRuns(painter, plain, c.line);
        painter.fillPath(GuideShape::withHandle(withHandle, shape.handle()), c.line);
    }
    painter.restore();
    if (dragStarted_)
        paintCapsuleLabel(painter, QString::asprintf("%.0f", guide_->offset()), fonts.caption1Font, theme.text,
                          c.capsule, labelCenter(windowSize));
}

void GuideView::press(ModifierFlags modifiers)
{
    group_->select(*guide_, modifiers);
    dragStarted_ = true;
    changed_();
}

void GuideView::dragTo(QPointF location)
{
    group_->drag(*guide_, guide_->type == GuideType::vertical ? location.x() : location.y());
}

void GuideView::release()
{
    dragStarted_ = false;
    changed_();
}

} // namespace solvandra
