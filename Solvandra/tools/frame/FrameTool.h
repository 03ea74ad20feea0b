#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/frame/FrameStore.h"

namespace solvandra {

// The Frame tool. For now it shows one empty floating window.
class FrameTool final : public ConnectedTool<FrameStore> {
public:
    explicit FrameTool(QUuid id) : ConnectedTool(id) {}
    ~FrameTool() override;

    ToolType type() const override { return ToolType::frame; }

protected:
    WindowList createWindows() override;
};

} // namespace solvandra
