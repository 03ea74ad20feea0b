#pragma once

#include "common/AttachedWindow.h"
#include "tools/lens/LensStore.h"

#include <memory>

namespace solvandra {

class LensInfoView;

// The Lens's information panel in a window attached to the lens window; it takes the panel's
// size, and its keys run the Lens's actions themselves.
class InfoWindow final : public AttachedWindow {
public:
    explicit InfoWindow(std::shared_ptr<LensStore> store);
    ~InfoWindow() override;

    const std::shared_ptr<LensStore>& store() const { return store_; }
    LensInfoView* infoView() const { return infoView_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<LensStore> store_;
    LensInfoView* infoView_;
};

} // namespace solvandra
