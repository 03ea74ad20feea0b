#pragma once

#include "tools/lens/LensPanelWindow.h"

namespace solvandra {

class LensInfoView;

// The Lens's information panel in its window attached to the lens window.
class InfoWindow final : public LensPanelWindow {
public:
    explicit InfoWindow(std::shared_ptr<LensStore> store);
    ~InfoWindow() override;

    LensInfoView* infoView() const { return infoView_; }

private:
    LensInfoView* infoView_;
};

} // namespace solvandra
