#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/frame/FrameStore.h"

#include <memory>
#include <vector>

namespace solvandra {

class FrameInfoWindow;
class FrameWindow;

// The Frame tool: the frame window and, above it while the store says so, the information panel.
// While the application is not active, clicks pass through the frame to what lies below it.
class FrameTool final : public ConnectedTool<FrameStore> {
public:
    explicit FrameTool(QUuid id) : ConnectedTool(id) {}
    ~FrameTool() override;

    ToolType type() const override { return ToolType::frame; }
    void close() override;

    std::shared_ptr<FrameWindow> frameWindow() const { return frameWindow_.lock(); }
    const std::shared_ptr<FrameInfoWindow>& infoWindow() const { return infoWindow_; }

protected:
    WindowList createWindows() override;
    void didOpen() override { observeStore(); }

private:
    void observeStore();

    std::weak_ptr<FrameWindow> frameWindow_;
    std::shared_ptr<FrameInfoWindow> infoWindow_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
