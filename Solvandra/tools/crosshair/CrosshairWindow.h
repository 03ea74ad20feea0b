#pragma once

#include "common/FloatingWindow.h"
#include "keyboard/KeyCombo.h"
#include "tools/crosshair/CrosshairOverlay.h"
#include "tools/crosshair/CrosshairStore.h"
#include "touchbar/TouchBarProvider.h"

#include <memory>

namespace solvandra {

class CrosshairContainerView;

// One screen's transparent overlay of the Crosshair, one level above the other tool windows and
// always exactly its screen's frame. It turns key presses into the tool's actions and tracks
// Space for the bounding-box drag.
class CrosshairWindow final : public FloatingWindow, public CrosshairOverlay, public TouchBarProvider {
public:
    CrosshairWindow(std::shared_ptr<CrosshairStore> store, std::shared_ptr<CrosshairGroupStore> group,
                    const Rect& frame);
    ~CrosshairWindow() override;
    void setIgnoresMouseEvents(bool ignores) override { FloatingWindow::setIgnoresMouseEvents(ignores); }

    // A key event: a press goes through the tool's key entry (Space in the bounding-box mode sets
    // the store's isSpaceKeyDown), a release of Space clears it; nothing goes further.
    void keyDown(const KeyEvent& event);
    void keyUp(const KeyEvent& event);

    // The identifier of the windows' one bar item.
    static const QString& touchBarItem();
    // The mode picker and the keep and delete buttons, as one item on the tool's store.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

    const std::shared_ptr<CrosshairStore>& store() const { return store_; }
    const std::shared_ptr<CrosshairGroupStore>& group() const { return group_; }
    CrosshairContainerView* containerView() const { return container_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<CrosshairStore> store_;
    std::shared_ptr<CrosshairGroupStore> group_;
    CrosshairContainerView* container_;
};

} // namespace solvandra
