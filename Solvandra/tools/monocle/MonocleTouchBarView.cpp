/*
 * Builds the Monocle's Touch Bar items on a shared store: a shape button and a row of zoom and
 * size sliders, a small shape picture, that button, and pin and info toggles. Sliders and toggles
 * are bound to the store's published values. Both shape pictures ask the store for its shape each
 * time they are drawn. Each view follows the store's objectWillChange from its constructor to its
 * destructor.
 */
#include "tools/monocle/MonocleTouchBarView.h"

#include "tools/monocle/MonocleStore.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarSlider.h"
#include "touchbar/TouchBarToggle.h"

#include <QHBoxLayout>

namespace solvandra {

namespace {

// The shape's picture, asked for at every look so it follows the store.
touchbar::Image* shapeImage(std::shared_ptr<MonocleStore> store, bool large)
{
    // The closure keeps a plain pointer, not the shared one; the views that call this hold the
    // store in store_.
    MonocleStore* monocle = store.get();
    const QSizeF frame = large ? QSizeF(20, 20) : QSizeF(8, 8);
    return new touchbar::Image(
        [monocle, large](double scale) {
            // Read at every draw with the display scale, so a new shape shows without rebuilding
            // the image.
            return large ? largeIcon(monocle->shape.get(), scale) : smallIcon(monocle->shape.get(), scale);
        },
        frame, 0, true);
}

} // namespace

ShapeSelectorView::ShapeSelectorView(std::shared_ptr<MonocleStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    MonocleStore* monocle = store_.get();
    // A press goes through the same action as the key, so it ends with a capture like any
    // shortcut.
    button_ = new TouchBarButton(environment(), touchbar::row({shapeImage(store_, true)}, 0, 8),
                                 [monocle] { monocle->handleShortcut(MonocleStore::ShortcutAction::cycleShape); });
    button_->setAccessibleName("Shape");
    makeRow(0)->addWidget(button_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
}

ShapeSelectorView::~ShapeSelectorView() { stopFollowing(); }

MonocleTouchBarView::MonocleTouchBarView(std::shared_ptr<MonocleStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const ViewEnvironment env = environment();
    auto* row = makeRow(8);
    // The right label comes from maxZoom, so with 32 it reads "32X".
    zoom_ = new TouchBarSlider(env, bindingTo(store_, store_->zoom), 1, MonocleStore::maxZoom, 160, "1X",
                               QString::asprintf("%.0fX", MonocleStore::maxZoom));
    zoom_->setAccessibleName("Zoom");
    row->addWidget(zoom_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 16);
    row->addWidget(shapeImage(store_, false), 0, Qt::AlignVCenter);
    size_ = new TouchBarSlider(env, bindingTo(store_, store_->sizeLevel), 1, MonocleStore::maxSizeLevel, 128);
    size_->setAccessibleName("Size");
    row->addWidget(size_, 0, Qt::AlignVCenter);
    shape_ = new ShapeSelectorView(store_);
    row->addWidget(shape_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 16);
    pin_ = new TouchBarToggle(env, bindingTo(store_, store_->isPinned), nullptr, new touchbar::Text("Pin", 16));
    pin_->setAccessibleName("Pin");
    row->addWidget(pin_, 0, Qt::AlignVCenter);
    info_ = new TouchBarToggle(env, bindingTo(store_, store_->isInfoVisible), nullptr,
                               new touchbar::Image("touchbar-info", QSizeF(16, 16), 16));
    info_->setAccessibleName("Info");
    row->addWidget(info_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
}

// Stopped here, before store_ and the child widgets go.
MonocleTouchBarView::~MonocleTouchBarView() { stopFollowing(); }

} // namespace solvandra
