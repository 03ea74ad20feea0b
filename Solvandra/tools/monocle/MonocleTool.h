#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "base/Cancellable.h"
#include "tools/monocle/MonocleStore.h"

#include <memory>

namespace solvandra {

class MonocleWindow;

// The Monocle as the toolbox sees it: its store and one window over the screen under the pointer.
// With the pointer on no screen when it opens, it stays open without a window and captures
// nothing.
class MonocleTool final : public ConnectedTool<MonocleStore> {
public:
    explicit MonocleTool(QUuid id);
    ~MonocleTool() override;

    ToolType type() const override { return ToolType::monocle; }
    void close() override;

    MonocleWindow* window() const { return window_.get(); }

protected:
    WindowList createWindows() override;
    void didOpen() override;

private:
    std::shared_ptr<MonocleWindow> window_;
    Cancellable screenSubscription_;
};

} // namespace solvandra
