#include "tools/guide/GuidePanelView.h"

#include "common/ImageButton.h"
#include "common/ImageToggleButton.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "base/Animation.h"
#include "tools/guide/GuideToolStore.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace solvandra {

// With a null group, setGroup returns at once (null equals the initial null), and no subscription
// is made.
GuideCountsView::GuideCountsView(const ViewEnvironment& environment, std::shared_ptr<GuideGroupStore> group,
                                 QWidget* parent)
    : EnvironmentView(environment, parent)
{
    setGroup(std::move(group));
}

void GuideCountsView::setGroup(std::shared_ptr<GuideGroupStore> group)
{
    // The same group again does nothing, so the panel's refresh can pass the group on every pass
    // without resubscribing.
    if (group == group_)
        return;
    group_ = std::move(group);
    // Only the new group's announcements repaint this view; without a group the subscription is
    // empty.
    subscription_ = group_ ? group_->objectWillChange.sink([this](const Void&) { update(); }) : Cancellable();
    // The size hint depends on the counts' widths.
    updateGeometry();
    update();
}

QColor GuideCountsView::markerColor() const
{
    return environment().isWindowActive ? colors().primary : colors().inactiveText;
}

double GuideCountsView::rowHeight() const
{
    // A row is as tall as the marker box or a caption line, whichever is taller.
    return std::max(fonts().caption2FontSize, QFontMetricsF(fonts().caption1Font).height());
}

QSize GuideCountsView::sizeHint() const
{
    const QFontMetricsF metrics(fonts().caption1Font);
    const auto number = [&](int value) { return metrics.horizontalAdvance(QString::number(value)); };
    const int vertical = group_ ? group_->verticalGuideCount.get() : 0;
    const int horizontal = group_ ? group_->horizontalGuideCount.get() : 0;
    // Marker box s, a 4-point gap, then the wider of the two counts. With s = 10 and counts 7 and
    // 14 points wide, the width is 28.
    const double width = fonts().caption2FontSize + 4 + std::max(number(vertical), number(horizontal));
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(2 * rowHeight())));
}

void GuideCountsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double s = fonts().caption2FontSize;
    const double row = rowHeight();
    const QColor marker = markerColor();
    const int counts[2] = {group_ ? group_->verticalGuideCount.get() : 0,
                           group_ ? group_->horizontalGuideCount.get() : 0};
    // Row 0 shows the vertical count with an upright bar, row 1 the horizontal count with a flat
    // bar.
    for (int i = 0; i < 2; ++i) {
        const double top = i * row;
        const double middle = top + row / 2;
        // A bar 2 points wide and s tall, then one s wide and 2 tall, each centred in an s box.
        const QRectF bar = i == 0 ? QRectF(s / 2 - 1, middle - s / 2, 2, s) : QRectF(0, middle - 1, s, 2);
        painter.fillRect(bar, marker);
        painter.setFont(fonts().caption1Font);
        painter.setPen(colors().inactiveText);
        // The text starts after the marker box and the same 4-point gap used by sizeHint.
        painter.drawText(QRectF(s + 4, top, width() - s - 4, row), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(counts[i]));
    }
}

// The environment starts with the tool store's active state, kept in line later by refresh.
GuidePanelView::GuidePanelView(const ViewEnvironment& environment, std::shared_ptr<GuideToolStore> store,
                               QWidget* parent)
    : EnvironmentView(environment.windowActive(store->isActive.get()), parent), store_(std::move(store))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 8, 6);
    layout->setSpacing(8);
    const ViewEnvironment& env = this->environment();

    counts_ = new GuideCountsView(env, store_->activeGroup.get(), this);
    layout->addWidget(counts_, 0, Qt::AlignVCenter);

    // One button per action case; each performs its action on the tool store when pressed.
    for (GuideActionType action : allCases<GuideActionType>()) {
        auto* button = new ImageButton(env, imageName(action), [this, action] { solvandra::perform(action, *store_); });
        new TooltipModifier(button, tooltip(action), Theme::shared());
        buttons_[action] = button;
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }

    Binding<bool> showDistances{
        [this] { return store_->activeGroup.get()->showDistances(); },
        [this](const bool& show) {
            // Switching happens inside the standard animation.
            withAnimation(Animation::standard(), [&] { store_->activeGroup.get()->setShowDistances(show); });
        },
        {},
    };
    distances_ = new ImageToggleButton(env, std::move(showDistances), "toggle-distances", this);
    new TooltipModifier(distances_, "Toggle distances", Theme::shared());
    layout->addWidget(distances_, 0, Qt::AlignVCenter);

    // Announcements come before the change: follow on the next pass, once per burst.
    storeSubscription_ = store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); });
    // The first refresh binds the active group and sets the enabled states before anything is
    // shown.
    refresh();
}

GuidePanelView::~GuidePanelView() = default;

void GuidePanelView::refresh()
{
    const std::shared_ptr<GuideGroupStore> group = store_->activeGroup.get();
    // A change of active group replaces the group subscription, so the old group's announcements
    // stop refreshing the panel.
    if (group != observedGroup_) {
        observedGroup_ = group;
        // The switch and the enabled states follow the group's own changes too.
        groupSubscription_ = group->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); });
    }
    // The environment is replaced only when the active state differs, avoiding a rebuild on every
    // refresh.
    if (environment().isWindowActive != store_->isActive.get())
        setEnvironment(environment().windowActive(store_->isActive.get()));
    counts_->setGroup(group);
    // The counts' width may change while the group stays the same.
    counts_->updateGeometry();
    for (const auto& [action, button] : buttons_) {
        // Each action's enabled state is judged against the active group.
        const bool enabled = solvandra::isEnabled(action, *group);
        button->setViewDisabled(!enabled);
        // A disabled button shows no tooltip either.
        button->setEnabled(enabled);
    }
    // Rereads the binding, so the toggle shows the active group's distances switch.
    distances_->refresh();
    update();
}

void GuidePanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    // Only the rounded background is painted here; the counts and buttons paint themselves on top.
    painter.fillPath(clip, panelBackground(colors()));
}

} // namespace solvandra
