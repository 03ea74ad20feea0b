/*
 * Lays out one bar row: a picker bound to the store's mode, then a flexible space, then keep and
 * delete buttons that send the store's shortcut actions. The view follows the store's
 * objectWillChange. Each refresh re-subscribes to the active group whenever that group changes and
 * sets the buttons' disabled state from canAddMeasurement and hasMeasurements. Changes to the
 * group come in queued, so they are read after they are made.
 */
#include "tools/crosshair/CrosshairTouchBarView.h"

#include "tools/crosshair/CrosshairGroupStore.h"
#include "tools/crosshair/CrosshairStore.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarPicker.h"

#include <QHBoxLayout>

#include <algorithm>

namespace solvandra {

CrosshairTouchBarView::CrosshairTouchBarView(std::shared_ptr<CrosshairStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const ViewEnvironment env = environment();
    // A separate shared_ptr copy is passed to caseSelection, so the mode binding holds the store
    // itself.
    auto owner = store_;
    const auto modes = allCases<CrosshairMode>();
    std::vector<QString> titles;
    for (auto mode : modes)
        titles.push_back(title(mode));
    modes_ = new TouchBarPicker(env, titles, caseSelection(owner, owner->mode, modes));
    modes_->setAccessibleName("Mode");

    // The buttons capture a raw pointer; store_ keeps the store alive for as long as the view
    // holds it.
    CrosshairStore* crosshair = store_.get();
    keep_ = new TouchBarButton(env, new touchbar::Image("plus", QSizeF(16, 16), 8), [crosshair] {
        crosshair->handleShortcut(CrosshairStore::ShortcutAction::addMeasurement);
    });
    keep_->setAccessibleName("Keep Measurement");
    delete_ = new TouchBarButton(env, new touchbar::Image("trash", QSizeF(16, 16), 8), [crosshair] {
        crosshair->handleShortcut(CrosshairStore::ShortcutAction::deleteMeasurements);
    });
    delete_->setAccessibleName("Delete Measurements");

    auto* row = makeRow(4);
    row->addWidget(modes_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 32);
    row->addWidget(keep_, 0, Qt::AlignVCenter);
    row->addWidget(delete_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
    // Sets the buttons' starting state and takes up the active group, if there is one, before the
    // first store change.
    refresh();
}

CrosshairTouchBarView::~CrosshairTouchBarView()
{
    // The group subscription's callback captures this, so it is cancelled before the store's
    // follow stops.
    groupFollow_.cancel();
    stopFollowing();
}

void CrosshairTouchBarView::refresh()
{
    const auto& group = store_->activeGroup.get();
    // Re-subscribes only when the active group is a different object; a null group leaves an empty
    // Cancellable and so no group subscription.
    if (group != followedGroup_) {
        followedGroup_ = group;
        groupFollow_ = group ? group->objectWillChange.sink([this](const Void&) {
            // objectWillChange fires before the group changes, so refreshNow is queued to read the
            // measurements after the change.
            QMetaObject::invokeMethod(
                this, [this] { refreshNow(); }, Qt::QueuedConnection);
        })
                             : Cancellable();
    }
    // Asked on every change the store announces, pointer moves included: only a change relays.
    if (keep_->isViewDisabled() == store_->canAddMeasurement())
        keep_->setViewDisabled(!store_->canAddMeasurement());
    // Example: delete is disabled while hasMeasurements is true; the two are equal, so the button
    // is enabled.
    if (delete_->isViewDisabled() == store_->hasMeasurements())
        delete_->setViewDisabled(!store_->hasMeasurements());
}

} // namespace solvandra
