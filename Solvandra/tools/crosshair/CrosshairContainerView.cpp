/*
 * Builds the crosshair tool's layer for one screen and keeps it in step with the stores. Each
 * store change schedules a single refresh on the next pass. refresh creates the live view for the
 * current mode only on the active screen, and the kept view for the mode on every screen. It then
 * updates the pointer's caption and the help box, and restacks the children when any were created.
 * Mouse events reach the live view only in bounding-box mode, mapped into its coordinates.
 * CrosshairHelpBox fades in and out and hides itself once a fade-out finishes.
 */
#include "tools/crosshair/CrosshairContainerView.h"

#include "common/Icons.h"
#include "common/Theme.h"
#include "tools/crosshair/ActiveCrosshairModeView.h"
#include "tools/crosshair/AnchoredView.h"
#include "tools/crosshair/BoundingBoxModeView.h"
#include "tools/crosshair/DistanceModeView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace solvandra {

namespace {

const QString iconName = QStringLiteral("crosshair-tool");
// The mode's title sits on a badge: 2 points above and below, 4 at the sides.
const QMarginsF badgePadding(4, 2, 4, 2);
constexpr double messageTopPadding = 10;

// The pattern must take exactly two doubles. The 96-byte buffer bounds the text, so longer output
// is cut off.
QString format(const char* pattern, double a, double b)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return QString::fromLatin1(text);
}

} // namespace

CrosshairHelpBox::CrosshairHelpBox(const ViewEnvironment& environment, QWidget* parent)
    : EnvironmentView(environment, parent), fade_(ViewAnimation::defaultDuration, ViewAnimation::defaultCurve, [this] {
          // Every animation frame repaints the box, and the last frame of a fade-out also hides
          // it.
          if (!shown_ && !fade_.isRunning())
              hide();
          update();
      })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CrosshairHelpBox::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    updateGeometry();
    update();
}

void CrosshairHelpBox::setShown(bool shown)
{
    if (shown == shown_)
        return;
    // Starting from the current opacity lets a fade reverse midway without a jump: hiding at 0.6
    // fades from 0.6 down to 0.
    fadeFrom_ = opacity();
    shown_ = shown;
    fade_.start();
    // The box is shown at the start of a fade-in. It is hidden only by the fade callback at the
    // end of a fade-out.
    if (shown)
        show();
}

double CrosshairHelpBox::opacity() const
{
    const double target = shown_ ? 1 : 0;
    // Progress from 0 to 1 blends the start value into the target: fading from 0.6 toward 0 gives
    // 0.3 at a progress of 0.5.
    return fadeFrom_ + (target - fadeFrom_) * fade_.progress();
}

QSize CrosshairHelpBox::sizeHint() const
{
    const QFontMetricsF metrics(fonts().caption2Font);
    const QSizeF icon = Icons::naturalSize(iconName);
    const double badgeWidth = metrics.horizontalAdvance(title_) + badgePadding.left() + badgePadding.right();
    // The box is as wide as its widest row (the icon, the titled badge or the message), plus
    // padding on both sides.
    const double width = std::max({icon.width(), badgeWidth, metrics.horizontalAdvance(message())});
    const double height = icon.height() + spacing + metrics.height() + badgePadding.top() + badgePadding.bottom()
        + spacing + messageTopPadding + metrics.height();
    return QSize(int(std::ceil(width + 2 * padding)), int(std::ceil(height + 2 * padding)));
}

void CrosshairHelpBox::paintEvent(QPaintEvent*)
{
    const auto& colors = this->colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    painter.fillPath(background, colors.secondaryControl);

    const QFontMetricsF metrics(fonts().caption2Font);
    painter.setFont(fonts().caption2Font);
    const QSizeF iconSize = Icons::naturalSize(iconName);
    double y = padding;
    const QImage icon = Icons::templateImage(iconName, colors.icon, devicePixelRatioF(), iconSize);
    // A missing icon leaves its space empty, so the rows below stay in the same place.
    if (!icon.isNull())
        painter.drawImage(QPointF((width() - iconSize.width()) / 2, y), icon);
    y += iconSize.height() + spacing;

    const double badgeWidth = metrics.horizontalAdvance(title_) + badgePadding.left() + badgePadding.right();
    const double badgeHeight = metrics.height() + badgePadding.top() + badgePadding.bottom();
    const QRectF badge((width() - badgeWidth) / 2, y, badgeWidth, badgeHeight);
    QPainterPath badgeShape;
    badgeShape.addRoundedRect(badge, Theme::cornerRadius, Theme::cornerRadius);
    painter.fillPath(badgeShape, colors.control);
    painter.setPen(colors.controlText);
    painter.drawText(badge.marginsRemoved(badgePadding), Qt::AlignCenter | Qt::TextSingleLine, title_);
    y += badgeHeight + spacing + messageTopPadding;

    painter.setPen(colors.text);
    painter.drawText(QRectF(0, y, width(), metrics.height()), Qt::AlignCenter | Qt::TextSingleLine, message());
}

CrosshairContainerView::CrosshairContainerView(const ViewEnvironment& environment,
                                               std::shared_ptr<CrosshairStore> store,
                                               std::shared_ptr<CrosshairGroupStore> group, QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store)), group_(std::move(group))
{
    caption_ = new AnchoredText(environment, this);
    caption_->hide();
    helpBox_ = new CrosshairHelpBox(environment, this);
    // The stores announce a change before making it: catch up on the next pass, once for a
    // whole burst of changes.
    subscriptions_.push_back(store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    subscriptions_.push_back(group_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    // The first refresh builds the views for the current state without waiting for a store change.
    refresh();
}

bool CrosshairContainerView::isActiveScreen() const
{
    const auto& active = store_->activeGroup.get();
    // Only the screen of the active group counts as active; with no active group, no screen is
    // active.
    return active && active->screenId == group_->screenId;
}

std::optional<QString> CrosshairContainerView::infoText() const
{
    switch (store_->mode.get()) {
    case CrosshairMode::crosshair: {
        const Point point = store_->relativeLocation();
        // The pointer's coordinates are shown rounded and without sign: -3.4, 12.6 reads "3, 13
        // px".
        return format("%.0f, %.0f px", std::fabs(point.x), std::fabs(point.y));
    }
    case CrosshairMode::distance:
        // With no distance info, distance mode yields an empty string rather than no text, so the
        // caption stays shown but empty.
        return store_->distanceInfo->has_value() ? store_->distanceInfo.get()->sizeText() : QString();
    case CrosshairMode::boundingBox:
        if (const auto& rect = store_->boundingRect.get())
            return format("%.0f x %.0f px", rect->width(), rect->height());
        return std::nullopt;
    }
    return std::nullopt;
}

void CrosshairContainerView::refresh()
{
    const CrosshairMode mode = store_->mode.get();
    const bool active = isActiveScreen();
    const ViewEnvironment& env = environment();
    bool restack = false;

    // A new mode or screen makes a new live view, which starts with a fresh drag.
    if (!active || liveMode_ != mode) {
        // Deleting the child widget removes it from this view. With live_ then null, a new live
        // view is created below if the screen is active.
        delete live_;
        live_ = nullptr;
        liveMode_.reset();
    }
    if (active && !live_) {
        switch (mode) {
        case CrosshairMode::crosshair:
            live_ = new ActiveCrosshairModeView(env, store_, this);
            break;
        case CrosshairMode::distance:
            live_ = new ActiveDistanceModeView(env, store_, this);
            break;
        case CrosshairMode::boundingBox:
            live_ = new ActiveBoundingBoxModeView(env, store_, group_, this);
            break;
        }
        liveMode_ = mode;
        // The new view covers this view's whole area, and resizeEvent keeps it that way.
        live_->setGeometry(rect());
        live_->show();
        restack = true;
    }

    // The kept view is built on every screen, active or not, and is replaced only when the mode
    // changes; the crosshair mode has no kept view.
    if (keptMode_ != mode) {
        delete kept_;
        kept_ = nullptr;
        switch (mode) {
        case CrosshairMode::crosshair:
            break; // the crosshair mode keeps nothing
        case CrosshairMode::distance:
            kept_ = new DistanceModeView(env, store_, group_, this);
            break;
        case CrosshairMode::boundingBox:
            kept_ = new BoundingBoxModeView(env, store_, group_, this);
            break;
        }
        keptMode_ = mode;
        if (kept_) {
            kept_->setGeometry(rect());
            kept_->show();
        }
        restack = true;
    }

    // Both views catch up with the stores on every refresh.
    if (live_)
        live_->refresh();
    if (kept_)
        kept_->refresh();

    // The pointer's caption appears only on the active screen, and only when the mode has text to
    // show.
    const auto text = active ? infoText() : std::nullopt;
    if (text) {
        const auto& colors = this->colors();
        caption_->setColors(store_->isActive.get() ? colors.primary : colors.secondaryControl, colors.text);
        caption_->setText(*text);
        // The caption is anchored to the pointer's 1-by-1 point cell within the whole view.
        caption_->setPlacement(Rect(store_->relativeLocation(), Size{1, 1}), Rect(0, 0, width(), height()),
                               CrosshairStore::defaultAnchorPriorities(), CrosshairStore::labelOffset);
        caption_->show();
    } else {
        caption_->hide();
    }

    helpBox_->setTitle(title(mode));
    helpBox_->setShown(active && store_->showHelpMessage.get());
    placeHelpBox();

    // Restacking happens only after a view was created; otherwise the existing order is kept,
    // because a newly created child starts on top of its siblings.
    if (restack) {
        // Bottom to top: the live view, the pointer's caption, the kept measurements, the help.
        if (live_)
            live_->raise();
        caption_->raise();
        if (kept_)
            kept_->raise();
        helpBox_->raise();
    }
}

void CrosshairContainerView::placeHelpBox()
{
    const QSize size = helpBox_->sizeHint();
    // The help box is centred: a box 200 points wide in an 800-point-wide view starts at x 300.
    helpBox_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void CrosshairContainerView::environmentDidChange()
{
    refresh();
    update();
}

void CrosshairContainerView::resizeEvent(QResizeEvent*)
{
    // Children are resized before refresh, so the caption and the help box are placed against the
    // new size.
    if (live_)
        live_->setGeometry(rect());
    if (kept_)
        kept_->setGeometry(rect());
    refresh();
}

void CrosshairContainerView::mousePressEvent(QMouseEvent* event)
{
    // Only the bounding-box live view takes the mouse; in the other modes the events are ignored
    // and pass to the parent.
    auto* drag = dynamic_cast<ActiveBoundingBoxModeView*>(live_);
    if (!drag || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The position is mapped into the live view's points, which match this view's points while the
    // live view fills it.
    drag->pointerPressed(drag->mapFrom(this, event->position()));
}

void CrosshairContainerView::mouseMoveEvent(QMouseEvent* event)
{
    auto* drag = dynamic_cast<ActiveBoundingBoxModeView*>(live_);
    if (!drag) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->buttons() & Qt::LeftButton)
        drag->pointerDragged(drag->mapFrom(this, event->position()));
}

void CrosshairContainerView::mouseReleaseEvent(QMouseEvent* event)
{
    auto* drag = dynamic_cast<ActiveBoundingBoxModeView*>(live_);
    if (!drag || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    drag->pointerReleased(drag->mapFrom(this, event->position()));
}

} // namespace solvandra
