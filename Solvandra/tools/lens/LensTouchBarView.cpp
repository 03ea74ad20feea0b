/*
 * Builds one touch bar row bound to a lens store: a zoom slider, a flexible space, then one toggle
 * per store flag, each named after its image. The view follows the store's will-change notices
 * from construction until the destructor stops following them.
 */
#include "tools/lens/LensTouchBarView.h"

#include "tools/lens/LensStore.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarSlider.h"
#include "touchbar/TouchBarToggle.h"

#include <QHBoxLayout>

namespace solvandra {

LensTouchBarView::LensTouchBarView(std::shared_ptr<LensStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const ViewEnvironment env = environment();
    auto* row = makeRow(4);
    // The right-hand label prints the maximum without decimals, so a maximum of 32 would show as
    // "32X".
    zoom_ = new TouchBarSlider(env, bindingTo(store_, store_->zoom), 1, LensStore::maximumZoom, 160, "1X",
                               QString::asprintf("%.0fX", LensStore::maximumZoom));
    zoom_->setAccessibleName("Zoom");
    row->addWidget(zoom_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 32);

    const std::vector<std::pair<QString, Published<bool>*>> flags{
        {"mouse", &store_->trackMouse},
        {"crosshair", &store_->hasCrosshair},
        {"grid", &store_->hasPixelGrid},
        {"frozen", &store_->isFrozen},
        {"pixel-selection", &store_->isSelectingPixels},
        {"contrast-checking", &store_->hasContrastChecker},
    };
    for (const auto& [image, flag] : flags) {
        // The image name also serves as the toggle's accessible name and as the key that toggle()
        // looks up.
        auto* toggle = new TouchBarToggle(env, bindingTo(store_, *flag), nullptr, new touchbar::Image(image, {}, 8));
        toggle->setAccessibleName(image);
        toggles_.emplace_back(image, toggle);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
    }
    follow(store_->objectWillChange);
}

LensTouchBarView::~LensTouchBarView() { stopFollowing(); }

TouchBarToggle* LensTouchBarView::toggle(const QString& image) const
{
    // A linear search that returns the first toggle with that image name, or null for a name not
    // in the list.
    for (const auto& [name, toggle] : toggles_) {
        if (name == image)
            return toggle;
    }
    return nullptr;
}

} // namespace solvandra
