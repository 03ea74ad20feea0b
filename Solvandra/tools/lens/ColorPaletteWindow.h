#pragma once

#include "tools/lens/LensPanelWindow.h"

namespace solvandra {

class ColorPaletteView;

// The Lens's palette panel in its window attached to the lens window.
class ColorPaletteWindow final : public LensPanelWindow {
public:
    explicit ColorPaletteWindow(std::shared_ptr<LensStore> store);
    ~ColorPaletteWindow() override;

    ColorPaletteView* paletteView() const { return paletteView_; }

private:
    ColorPaletteView* paletteView_;
};

} // namespace solvandra
