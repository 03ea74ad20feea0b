#pragma once

#include "SolvandraTool/ToolType.h"
#include "touchbar/TouchBarItemView.h"

#include <map>

namespace solvandra {

class TouchBarToggle;
class ToolBoxStore;

// The application's tool row: one toggle per tool type (on while an instance is open; turning it
// on opens one, turning it off closes them all), then the palette and shortcut-viewer toggles.
class AppTouchBarToolsView final : public TouchBarItemView {
public:
    explicit AppTouchBarToolsView(ToolBoxStore& store, QWidget* parent = nullptr);

    TouchBarToggle* toolToggle(ToolType type) const { return tools_.at(type); }
    TouchBarToggle* paletteToggle() const { return palette_; }
    TouchBarToggle* shortcutsToggle() const { return shortcuts_; }

private:
    std::map<ToolType, TouchBarToggle*> tools_;
    TouchBarToggle* palette_;
    TouchBarToggle* shortcuts_;
};

} // namespace solvandra
