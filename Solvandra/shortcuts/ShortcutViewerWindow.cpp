/*
 * Builds the shortcut viewer's window on the placeholder app window, sharing the store's isActive
 * flag with it. The store constructor here picks the starting tab from the tool's own enumeration
 * value.
 */
#include "shortcuts/ShortcutViewerWindow.h"


#include <QCloseEvent>

namespace solvandra {

ShortcutViewerStore::ShortcutViewerStore(const ToolBoxStore& toolBox)
{
    std::optional<ToolType> tool = toolBox.activeTool.get();
    if (!tool) {
        const auto open = toolBox.openToolTypes();
        if (!open.empty())
            tool = open.front();
    }
    // Tab 0 lists the essentials; the tools follow in tool order.
    selectedTab = tool ? static_cast<int>(*tool) + 1 : 0;
}

ShortcutsWindow::ShortcutsWindow(std::unique_ptr<ShortcutViewerStore> store, ToolBoxStore& toolBox)
    : PlaceholderAppWindow("Tool Shortcuts", "Tool Shortcuts", store->isActive),
      store_(std::move(store)),
      toolBox_(toolBox)
{
}

ShortcutsWindow::~ShortcutsWindow() = default;

void ShortcutsWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    // The flag is cleared after the base class has handled the close.
    toolBox_.isShortcutViewerOpen = false;
}

} // namespace solvandra
