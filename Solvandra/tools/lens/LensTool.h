#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/lens/LensStore.h"

namespace solvandra {

// The Lens tool. For now it shows one empty floating window.
class LensTool final : public ConnectedTool<LensStore> {
public:
    explicit LensTool(QUuid id) : ConnectedTool(id) {}
    ~LensTool() override;

    ToolType type() const override { return ToolType::lens; }

protected:
    WindowList createWindows() override;
};

} // namespace solvandra
