#pragma once

#include "common/AttachedWindow.h"
#include "tools/lens/LensStore.h"

#include <memory>

namespace solvandra {

class ColorPaletteView;

// The Lens's palette panel in a window attached to the lens window; it takes the panel's size,
// and its keys run the Lens's actions themselves.
class ColorPaletteWindow final : public AttachedWindow {
public:
    explicit ColorPaletteWindow(std::shared_ptr<LensStore> store);
    ~ColorPaletteWindow() override;

    const std::shared_ptr<LensStore>& store() const { return store_; }
    ColorPaletteView* paletteView() const { return paletteView_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<LensStore> store_;
    ColorPaletteView* paletteView_;
};

} // namespace solvandra
