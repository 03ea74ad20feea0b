#pragma once

#include "common/ColorTheme.h"
#include "touchbar/TouchBarItemView.h"

#include <map>

namespace solvandra {

class TouchBarToggle;

// The theme popover's content: one swatch per colour theme (on for the current one) and the Light
// and Dark toggles. Every choice applies at once; nothing is saved until the application quits.
class ThemeSelectionView final : public TouchBarItemView {
public:
    explicit ThemeSelectionView(QWidget* parent = nullptr);

    TouchBarToggle* swatch(ColorType type) const { return swatches_.at(type); }
    TouchBarToggle* lightToggle() const { return light_; }
    TouchBarToggle* darkToggle() const { return dark_; }

private:
    std::map<ColorType, TouchBarToggle*> swatches_;
    TouchBarToggle* light_;
    TouchBarToggle* dark_;
};

} // namespace solvandra
