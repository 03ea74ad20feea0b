#pragma once

#include "common/AttachedWindow.h"
#include "tools/lens/LensStore.h"

#include <memory>

class QString;

namespace solvandra {

// A Lens panel in a window attached to the lens window: the window takes the panel's size, and
// its keys run the Lens's actions themselves.
class LensPanelWindow : public AttachedWindow {
public:
    const std::shared_ptr<LensStore>& store() const { return store_; }

protected:
    LensPanelWindow(std::shared_ptr<LensStore> store, const QString& title);

    // Places the panel, made on this window, and sizes the window to it.
    void host(QWidget* panel);

    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<LensStore> store_;
};

} // namespace solvandra
