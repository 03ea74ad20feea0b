#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/crosshair/CrosshairStore.h"

namespace solvandra {

// The Crosshair tool. For now it shows one empty floating window.
class CrosshairTool final : public ConnectedTool<CrosshairStore> {
public:
    explicit CrosshairTool(QUuid id) : ConnectedTool(id) {}
    ~CrosshairTool() override;

    ToolType type() const override { return ToolType::crosshair; }

protected:
    WindowList createWindows() override;
};

} // namespace solvandra
