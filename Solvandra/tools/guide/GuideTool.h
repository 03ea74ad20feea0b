#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/guide/GuideToolStore.h"

#include <memory>
#include <vector>

namespace solvandra {

class GuidePanelWindow;
class GuideGroupWindow;

// The Guide tool: a full-screen guide window and group on every screen and the floating panel.
// Opening restores the saved guides; while open it keeps one group per attached screen (a new
// screen's window becomes the key window) and follows the application's active state; closing
// and resetting save.
class GuideTool final : public ConnectedTool<GuideToolStore> {
public:
    explicit GuideTool(QUuid id) : ConnectedTool(id) {}
    ~GuideTool() override;

    ToolType type() const override { return ToolType::guide; }

    // Removes every guide on every screen, saves and says so.
    void reset() override;
    // Stops following the screens, saves while the windows are open, then closes them.
    void close() override;

    // Brings the groups in line with the screens after the screen configuration changed:
    // detached screens' windows close and their groups go, each new screen gets an empty group
    // and a window that becomes key, every window takes its screen's frame. Nothing is saved.
    void screenParametersChanged();

    const std::shared_ptr<GuidePanelWindow>& panel() const { return panel_; }

protected:
    // The window of the screen under the mouse first (else screen order), the panel last.
    WindowList createWindows() override;
    // Restores the saved guides, starts following the screens and the application's active
    // state, and brings the panel to the front.
    void didOpen() override;
    virtual void setupSubscriptions();

private:
    // A group and its window for a screen; the group joins the store's groups.
    std::shared_ptr<GuideGroupWindow> addGroup(const ScreenInfo& screen, int number);
    void didReset();

    std::vector<Cancellable> subscriptions_;
    std::shared_ptr<GuidePanelWindow> panel_;
};

} // namespace solvandra
