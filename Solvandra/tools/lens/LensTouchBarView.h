#pragma once

#include "touchbar/TouchBarItemView.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace solvandra {

class LensStore;
class TouchBarSlider;
class TouchBarToggle;

// The Lens's main bar item: the zoom slider (1 to 64, fractions kept) and six switches, each
// bound to one flag of the store. They write the store directly, without notices.
class LensTouchBarView final : public TouchBarItemView {
public:
    explicit LensTouchBarView(std::shared_ptr<LensStore> store, QWidget* parent = nullptr);
    ~LensTouchBarView() override;

    TouchBarSlider* zoomSlider() const { return zoom_; }
    // The switches in order, by image name.
    const std::vector<std::pair<QString, TouchBarToggle*>>& toggles() const { return toggles_; }
    TouchBarToggle* toggle(const QString& image) const;

private:
    std::shared_ptr<LensStore> store_;
    TouchBarSlider* zoom_;
    std::vector<std::pair<QString, TouchBarToggle*>> toggles_;
};

} // namespace solvandra
