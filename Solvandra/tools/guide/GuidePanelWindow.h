#pragma once

#include "common/FloatingWindow.h"
#include "base/Cancellable.h"
#include "touchbar/TouchBarProvider.h"

#include <memory>
#include <optional>

namespace solvandra {

class GuidePanelView;
class GuideToolStore;

// The Guide tool's floating panel: content-sized, above the guide windows (level 1001), movable
// by its background, with a shadow. Its buttons act on the group of the screen it stands on:
// moving it onto another screen makes that screen's group the active one. Key presses run the
// guide actions on the screen under the mouse, as in the guide windows. When its screen is
// unplugged it comes back to the middle of the primary screen, as desktops bring windows back.
class GuidePanelWindow final : public FloatingWindow, public TouchBarProvider {
public:
    explicit GuidePanelWindow(std::shared_ptr<GuideToolStore> store);
    ~GuidePanelWindow() override;

    GuidePanelView* view() const { return view_; }

    // The identifier of the window's one bar item.
    static const QString& touchBarItem();
    // The guide actions and the distances switch, on the tool's store.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells the store when the window stands on another screen than before.
    void windowDidChangeScreen();
    // After a change of the screens: back onto the primary screen when it stands on none.
    void keepOnScreen();

    std::shared_ptr<GuideToolStore> store_;
    GuidePanelView* view_ = nullptr;
    std::optional<int> screenNumber_;
    Cancellable screenChanges_;
};

} // namespace solvandra
