#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "tools/ruler/RulerStore.h"

namespace solvandra {

// The Ruler: one store and one full-screen ruler window. Up to four may be open at once; they
// share the settings, and the last one saved wins.
class RulerTool final : public ConnectedTool<RulerStore> {
public:
    explicit RulerTool(QUuid id) : ConnectedTool(id) {}
    ~RulerTool() override;

    ToolType type() const override { return ToolType::ruler; }

protected:
    WindowList createWindows() override;
};

} // namespace solvandra
