/*
 * Holds the viewer's selection and answers the views from the catalogue of the selected tab,
 * looking that catalogue up afresh on each question. The tab sink is installed before the first
 * tab is assigned, so the opening assignment also picks that tab's first category.
 */
#include "shortcuts/ShortcutViewerStore.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "base/Diagnostics.h"
#include "shortcuts/ShortcutCatalogue.h"

#include <algorithm>

namespace solvandra {

ShortcutViewerStore::ShortcutViewerStore(const ToolBoxStore& toolBox)
{
    // The tab change follows every assignment, including the one below and repeats of the same tab.
    // It works from the tab it is handed: the stored tab changes only after the subscribers ran.
    tabChange_ = selectedTab.sink([this](const int& tab) {
        const ShortcutCatalogue* shown = catalogue(tab);
        // A tab without a catalogue gives no IDs, and selectedCategory becomes the empty string.
        const auto ids = shown ? shown->shortcutCategoryIDs() : std::vector<std::string>{};
        selectedCategory = ids.empty() ? std::string() : ids.front();
    });

    // Without an active tool, the first of the open tool types is used.
    std::optional<ToolType> tool = toolBox.activeTool.get();
    if (!tool) {
        const auto open = toolBox.openToolTypes();
        if (!open.empty())
            tool = open.front();
    }
    int tab = essentialsTab;
    if (tool) {
        const auto types = allCases<ToolType>();
        // A tool's tab is its index among the tool types plus one, because tab 0 is the
        // essentials. For example, the third type gives tab 3.
        tab = static_cast<int>(std::find(types.begin(), types.end(), *tool) - types.begin()) + 1;
    }
    selectedTab = tab;
}

ShortcutViewerStore::~ShortcutViewerStore() { printDeinit(typeid(*this)); }

const ShortcutCatalogue* ShortcutViewerStore::catalogue(int tab)
{
    if (tab == essentialsTab)
        return &ShortcutCatalogue::essentials();
    const auto types = allCases<ToolType>();
    // Negative tabs and tabs past the number of tool types have no catalogue. Every question below
    // then returns an empty answer.
    if (tab < 1 || tab > static_cast<int>(types.size()))
        return nullptr;
    return &ShortcutCatalogue::of(types[static_cast<std::size_t>(tab - 1)]);
}

std::vector<std::string> ShortcutViewerStore::actions() const
{
    const ShortcutCatalogue* shown = catalogue(selectedTab.get());
    if (!shown)
        return {};
    // An unknown or empty category gives no actions instead of an absent value.
    return shown->shortcutActionIDs(selectedCategory.get()).value_or(std::vector<std::string>{});
}

std::vector<std::string> ShortcutViewerStore::categories() const
{
    const ShortcutCatalogue* shown = catalogue(selectedTab.get());
    return shown ? shown->shortcutCategoryIDs() : std::vector<std::string>{};
}

QString ShortcutViewerStore::title(std::string_view category) const
{
    const ShortcutCatalogue* shown = catalogue(selectedTab.get());
    return shown ? shown->categoryTitle(category) : QString();
}

std::vector<KeyCombo> ShortcutViewerStore::keyCombos(std::string_view action) const
{
    const ShortcutCatalogue* shown = catalogue(selectedTab.get());
    return shown ? shown->keyCombos(action) : std::vector<KeyCombo>{};
}

QString ShortcutViewerStore::description(std::string_view action) const
{
    const ShortcutCatalogue* shown = catalogue(selectedTab.get());
    return shown ? shown->actionDescription(action) : QString();
}

std::optional<ShortcutViewerStore::HTMLGeneratorError> ShortcutViewerStore::openHTMLCheatSheet(QString* reason)
{
    // The result does not depend on this store's selection. The cheat sheet covers every tab.
    return HTMLCheatSheet::shared().open(reason);
}

} // namespace solvandra
