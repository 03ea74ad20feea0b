#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/ruler/RulerStore.h"

namespace solvandra {

// The Ruler tool. For now it shows one empty floating window.
class RulerTool final : public ConnectedTool<RulerStore> {
public:
    explicit RulerTool(QUuid id) : ConnectedTool(id) {}
    ~RulerTool() override;

    ToolType type() const override { return ToolType::ruler; }

protected:
    WindowList createWindows() override;
};

} // namespace solvandra
