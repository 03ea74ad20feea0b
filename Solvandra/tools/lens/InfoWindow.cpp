/*
 * Puts a LensInfoView on the window's store into a lens panel window titled "Color Information".
 */
#include "tools/lens/InfoWindow.h"

#include "tools/lens/LensInfoView.h"

namespace solvandra {

InfoWindow::InfoWindow(std::shared_ptr<LensStore> store) : LensPanelWindow(std::move(store), "Color Information")
{
    // Uses this->store(), because the constructor's parameter was moved into the base.
    infoView_ = new LensInfoView(this->store(), this);
    host(infoView_);
}

InfoWindow::~InfoWindow() = default;

} // namespace solvandra
