#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "SolvandraTool/ScreenReconcile.h"
#include "tools/crosshair/CrosshairStore.h"

#include <vector>

namespace solvandra {

// The Crosshair: one transparent overlay window and one group of kept measurements per screen,
// kept in step with the screens while it is open.
class CrosshairTool final : public ConnectedTool<CrosshairStore> {
public:
    explicit CrosshairTool(QUuid id);
    ~CrosshairTool() override;

    ToolType type() const override { return ToolType::crosshair; }
    void close() override;

    // Brings the windows and groups in line with the screens: the windows and groups of
    // screens that are gone close and go, new screens get theirs, every window takes its
    // screen's frame. Nothing is saved or restored.
    void screenParametersChanged();

protected:
    WindowList createWindows() override;
    void didOpen() override;

private:
    // A new group and window for a screen; the group joins the store's groups.
    std::shared_ptr<FloatingWindow> addWindow(const ScreenInfo& screen, int number);

    PerScreenGroups<CrosshairGroupStore> lent_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
