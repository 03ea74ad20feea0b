/*
 * Keeps a minus button, a slider and a plus button in step with the store's zoom and freeze flags.
 * The slider works in thousandths of zoom: user moves write value/1000 to the store, and refresh
 * writes the rounded zoom×1000 back with updatingSlider_ set, so that write is not sent back to
 * the store. Store notices only schedule refresh for the next pass. The buttons go through the
 * store's shortcut handler rather than setting the zoom themselves.
 */
#include "tools/lens/ZoomBar.h"

#include "common/ColorScheme.h"
#include "common/ImageButton.h"
#include "common/Theme.h"
#include "tools/lens/LensStore.h"

#include <QHBoxLayout>
#include <QSlider>

#include <cmath>

namespace solvandra {

ZoomBar::ZoomBar(const ViewEnvironment& environment, std::shared_ptr<LensStore> store, QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    minus_ = new ImageButton(
        this->environment(), "minus", [this] { zoomOutAction(); }, Qt::transparent, true);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setFixedWidth(sliderWidth);
    // The range runs from 1000 (zoom 1) to maximumZoom × 1000.
    slider_->setRange(sliderSteps, int(LensStore::maximumZoom) * sliderSteps);
    slider_->setFocusPolicy(Qt::NoFocus);
    plus_ = new ImageButton(
        this->environment(), "plus", [this] { zoomInAction(); }, Qt::transparent, true);
    row->addWidget(minus_, 0, Qt::AlignVCenter);
    row->addWidget(slider_, 0, Qt::AlignVCenter);
    row->addWidget(plus_, 0, Qt::AlignVCenter);

    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!updatingSlider_)
            store_->zoom = double(value) / sliderSteps;
    });
    // The subscription lives as long as the bar; each notice defers refresh to the next pass
    // instead of running it inside the notice.
    subscriptions_.push_back(store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    slider_->setPalette(colorSchemePalette(colors()));
    refresh();
}

void ZoomBar::environmentDidChange()
{
    slider_->setPalette(colorSchemePalette(colors()));
    EnvironmentView::environmentDidChange();
}

void ZoomBar::zoomOutAction() { store_->handleShortcut(LensStore::ShortcutAction::decreaseZoomBy1); }

void ZoomBar::zoomInAction() { store_->handleShortcut(LensStore::ShortcutAction::increaseZoomBy1); }

void ZoomBar::refresh()
{
    const double zoom = store_->zoom.get();
    const bool frozen = store_->isFrozen.get();
    // Each change of state relays the environment down the bar: only when it changes.
    if (isViewDisabled() != frozen)
        setViewDisabled(frozen);
    slider_->setEnabled(!frozen);
    // These are exact comparisons, so a slider-set zoom such as 1.0004 keeps the minus button
    // enabled.
    if (minus_->isViewDisabled() != (zoom == 1))
        minus_->setViewDisabled(zoom == 1);
    if (plus_->isViewDisabled() != (zoom == LensStore::maximumZoom))
        plus_->setViewDisabled(zoom == LensStore::maximumZoom);
    // For example, zoom 2.5 gives position 2500, and 1.0004 rounds to 1000.
    const int position = int(std::lround(zoom * sliderSteps));
    if (slider_->value() != position) {
        // The flag makes the valueChanged handler ignore this write, so the store's zoom is not
        // replaced by the rounded value.
        updatingSlider_ = true;
        slider_->setValue(position);
        updatingSlider_ = false;
    }
}

} // namespace solvandra
