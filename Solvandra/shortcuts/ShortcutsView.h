#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "common/Toolbar.h"
#include "base/Cancellable.h"

#include <string>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace solvandra {

class ImageButton;
class ShortcutLineItem;
class ShortcutViewerStore;
class ToolBoxStore;
class VSelectRows;
class WindowContentContainer;

// The shortcut viewer's content: the chrome titled "Tool Shortcuts" with the cheat-sheet button,
// the tab bar (the essentials and the six tools), and below it the selected tab's categories
// beside the selected category's actions with their key caps. Everything shown comes from the
// store; the controls look active only while the viewer's window is key.
class ShortcutsView : public EnvironmentView {
public:
    static constexpr int minimumWidth = 700;
    static constexpr int minimumHeight = 480;
    static constexpr int columnSpacing = 20;
    static constexpr int contentPadding = 10;
    static constexpr int actionSpacing = 16;
    static inline const QString title = QStringLiteral("Tool Shortcuts");
    static inline const QString exportTooltip = QStringLiteral("Open HTML Cheat sheet");
    static inline const QString exportFailedText = QStringLiteral("Failed to generate the Shortcuts HTML sheet");
    static constexpr double exportFailedDuration = 5; // seconds, longer than the usual notice

    ShortcutsView(ShortcutViewerStore& store, ToolBoxStore& toolBox, QWidget* parent = nullptr);

    // The tab items, made at first use and shared by every viewer: "Essentials", then each tool.
    static const std::vector<Toolbar::Item>& tabItems();

    WindowContentContainer* container() const { return container_; }
    Toolbar* toolbar() const { return toolbar_; }
    ImageButton* exportButton() const { return exportButton_; }
    // The category list of the tab shown.
    VSelectRows* categoryList() const { return categoryList_; }
    // The action rows of the category shown, in order.
    const std::vector<ShortcutLineItem*>& lineItems() const { return lineItems_; }

    // What the export button does: writes and opens the cheat sheet, or warns that it could not.
    static void openCheatSheet();

private:
    // Shows the store's tab and category; runs on the pass after the store changed.
    void showSelection();

    ShortcutViewerStore& store_;
    WindowContentContainer* container_ = nullptr;
    Toolbar* toolbar_ = nullptr;
    ImageButton* exportButton_ = nullptr;
    QHBoxLayout* columns_ = nullptr;
    VSelectRows* categoryList_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QVBoxLayout* actionColumn_ = nullptr;
    std::vector<ShortcutLineItem*> lineItems_;
    int shownTab_ = -1;
    std::string shownCategory_;
    NextPassRefresh nextPassRefresh_{this, [this] { showSelection(); }};
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
