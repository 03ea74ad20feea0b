#pragma once

#include "app/PlaceholderAppWindow.h"
#include "app/ToolBoxStore.h"
#include "platform/Published.h"

#include <memory>

namespace solvandra {

// The shortcut viewer's state: the selected tab (0 = the essentials, then one tab per tool in tool
// order) and whether its window is key.
class ShortcutViewerStore {
public:
    // Starts on the active tool's tab, else on the first open tool's, else on the first tab.
    explicit ShortcutViewerStore(const ToolBoxStore& toolBox);

    ObjectWillChange objectWillChange;
    Published<int> selectedTab{0, &objectWillChange};
    Published<bool> isActive{false, &objectWillChange};
};

// The shortcut viewer's window. Closing it by any means clears the toolbox's viewer flag.
class ShortcutsWindow final : public PlaceholderAppWindow {
public:
    ShortcutsWindow(std::unique_ptr<ShortcutViewerStore> store, ToolBoxStore& toolBox);
    ~ShortcutsWindow() override;

    ShortcutViewerStore& store() const { return *store_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<ShortcutViewerStore> store_;
    ToolBoxStore& toolBox_;
};

} // namespace solvandra
