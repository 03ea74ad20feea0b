#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/monocle/MonocleStore.h"

namespace solvandra {

// The Monocle tool. For now it shows one empty floating window.
class MonocleTool final : public ConnectedTool<MonocleStore> {
public:
    explicit MonocleTool(QUuid id) : ConnectedTool(id) {}
    ~MonocleTool() override;

    ToolType type() const override { return ToolType::monocle; }

protected:
    WindowList createWindows() override;
};

} // namespace solvandra
