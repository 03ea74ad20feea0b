/*
 * Builds the bar item's row: one button per guide action, then a flexible space and a distances
 * toggle bound to the store's active group. The view follows the store's changes. refresh
 * subscribes to the active group whenever it is replaced. Each change of that group queues
 * refreshNow, so the toggle shows the current group's flag.
 */
#include "tools/guide/GuideToolTouchBarView.h"

#include "tools/guide/GuideGroupStore.h"
#include "tools/guide/GuideToolStore.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarToggle.h"

#include <QHBoxLayout>

namespace solvandra {

GuideToolTouchBarView::GuideToolTouchBarView(std::shared_ptr<GuideToolStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const ViewEnvironment env = environment();
    auto owner = store_;
    auto* row = makeRow(4);
    for (auto action : allCases<GuideActionType>()) {
        auto* button = new TouchBarButton(env, new touchbar::Image(imageName(action), QSizeF(16, 16), 16),
                                          [owner, action] { perform(action, *owner); });
        button->setAccessibleName(tooltip(action));
        actions_[action] = button;
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    touchbar::addFlexibleSpace(row, 16);
    // A press flips the flag of the group that is active when the toggle acts.
    auto showDistances = binding<bool>([owner] { return owner->activeGroup.get()->showDistances(); },
                                       [owner](const bool& show) { owner->activeGroup.get()->setShowDistances(show); });
    distances_ = new TouchBarToggle(env, std::move(showDistances), nullptr,
                                    new touchbar::Image("toggle-distances", QSizeF(16, 16), 16));
    distances_->setAccessibleName("Show Distances");
    row->addWidget(distances_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
    // The first refresh subscribes to the group active at construction.
    refresh();
}

GuideToolTouchBarView::~GuideToolTouchBarView()
{
    // The group subscription ends first, so its sink cannot queue more refreshes while the view is
    // being destroyed.
    groupFollow_.cancel();
    stopFollowing();
}

void GuideToolTouchBarView::refresh()
{
    const auto& group = store_->activeGroup.get();
    // The same group keeps its one subscription; only a replaced active group resubscribes.
    if (group == followedGroup_)
        return;
    followedGroup_ = group;
    groupFollow_ = group ? group->objectWillChange.sink([this](const Void&) {
        // Queued rather than called inside the group's notification, so refreshNow reads the group
        // after the sink has returned.
        QMetaObject::invokeMethod(
            this, [this] { refreshNow(); }, Qt::QueuedConnection);
    })
                         : Cancellable();
}

} // namespace solvandra
