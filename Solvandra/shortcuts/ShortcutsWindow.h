#pragma once

#include "common/FloatingWindow.h"

#include <memory>

namespace solvandra {

class ShortcutsView;
class ShortcutViewerStore;
class ToolBoxStore;

// The shortcut viewer's window: borderless with a shadow, as large as its content (at least
// 700 by 480 points), centred when made and movable by its background. It owns its store, so the
// two live and die together, tells the store whether it is key, and clears the toolbox's viewer
// flag however it is closed (its close dot, Escape, the menu).
class ShortcutsWindow final : public FloatingWindow {
public:
    ShortcutsWindow(std::unique_ptr<ShortcutViewerStore> store, ToolBoxStore& toolBox);
    ~ShortcutsWindow() override;

    ShortcutViewerStore& store() const { return *store_; }
    ShortcutsView* view() const { return view_; }

protected:
    bool event(QEvent* event) override;
    // Tab and Shift+Tab go through the controls in reading order.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<ShortcutViewerStore> store_;
    ToolBoxStore& toolBox_;
    ShortcutsView* view_ = nullptr;
};

} // namespace solvandra
