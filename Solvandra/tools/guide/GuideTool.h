#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/guide/GuideToolStore.h"

namespace solvandra {

// The Guide tool. For now it shows one empty floating window.
class GuideTool final : public ConnectedTool<GuideToolStore> {
public:
    explicit GuideTool(QUuid id) : ConnectedTool(id) {}
    ~GuideTool() override;

    ToolType type() const override { return ToolType::guide; }

protected:
    WindowList createWindows() override;
};

} // namespace solvandra
