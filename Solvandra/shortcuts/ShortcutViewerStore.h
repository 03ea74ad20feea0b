#pragma once

#include "keyboard/KeyCombo.h"
#include "base/Cancellable.h"
#include "base/Published.h"
#include "shortcuts/HTMLCheatSheet.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solvandra {

class ShortcutCatalogue;
class ToolBoxStore;

// The shortcut viewer's state: the selected tab (0 the essentials, 1 to 6 the tools in tool
// order), the selected category of that tab and whether the viewer's window is key. It answers the
// views' questions about the selected tab from the catalogue, reading the selection afresh at
// every call. A new store is made for every opening of the viewer, so nothing is remembered.
class ShortcutViewerStore {
public:
    using HTMLGeneratorError = HTMLCheatSheet::Error;

    static constexpr int essentialsTab = 0;
    static constexpr int tabCount = 7;

    // Opens on the active tool's tab, else on the first open tool type's, else on the
    // essentials; in each case at the tab's first category.
    explicit ShortcutViewerStore(const ToolBoxStore& toolBox);
    ~ShortcutViewerStore();
    ShortcutViewerStore(const ShortcutViewerStore&) = delete;
    ShortcutViewerStore& operator=(const ShortcutViewerStore&) = delete;

    ObjectWillChange objectWillChange;
    // Every assignment, of the same tab too, moves selectedCategory to the tab's first category.
    Published<int> selectedTab{essentialsTab, &objectWillChange};
    Published<std::string> selectedCategory{std::string(), &objectWillChange};
    Published<bool> isActive{false, &objectWillChange};

    // The questions about the selected tab. A tab outside 0 to 6 has nothing.
    std::vector<std::string> actions() const;
    std::vector<std::string> categories() const;
    QString title(std::string_view category) const;
    std::vector<KeyCombo> keyCombos(std::string_view action) const;
    QString description(std::string_view action) const;

    // The catalogue behind a tab; none outside 0 to 6.
    static const ShortcutCatalogue* catalogue(int tab);

    // Writes the cheat sheet of every tab, whatever is selected, and opens it in the browser.
    // None on success, else the step that failed, and *reason (when given) says why for the user.
    static std::optional<HTMLGeneratorError> openHTMLCheatSheet(QString* reason = nullptr);

private:
    Cancellable tabChange_;
};

} // namespace solvandra
