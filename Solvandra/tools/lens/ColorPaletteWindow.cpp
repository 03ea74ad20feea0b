/*
 * Puts a ColorPaletteView on the window's store into a lens panel window titled "Color Palette".
 */
#include "tools/lens/ColorPaletteWindow.h"

#include "tools/lens/ColorPaletteView.h"

namespace solvandra {

ColorPaletteWindow::ColorPaletteWindow(std::shared_ptr<LensStore> store)
    : LensPanelWindow(std::move(store), "Color Palette")
{
    // Uses this->store(), because the constructor's parameter has already been moved into the
    // base.
    paletteView_ = new ColorPaletteView(this->store(), this);
    host(paletteView_);
}

ColorPaletteWindow::~ColorPaletteWindow() = default;

} // namespace solvandra
