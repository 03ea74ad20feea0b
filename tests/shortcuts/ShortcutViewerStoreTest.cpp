/*
 * Checks the store behind the shortcut viewer on its own, built over a bare ToolBoxStore with no
 * window. The store picks its starting tab from the toolbox: the active tool's tab if there is
 * one, else a tab from the open tools, else tab 0. Every assignment of selectedTab resets
 * selectedCategory to that tab's first category. The queries (categories, actions, title,
 * description, keyCombos) answer only for the selected tab and category, and the tests compare
 * them with ShortcutCatalogue entries.
 */
#include "shortcuts/ShortcutViewerStore.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "shortcuts/ShortcutCatalogue.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

using Texts = std::vector<std::string>;

} // namespace

// Tab numbers follow the toolbar order: 0 the essentials, 2 the Ruler, 4 the Guide, 6 the
// Crosshair. In the third case no tool is active and the Monocle was opened before the Guide, yet
// tab 4, the Guide's, is expected.
TEST(ShortcutViewerStore, OpensOnTheActiveToolElseTheFirstOpenToolElseTheEssentials)
{
    test::ScopedSettings settings;
    const struct {
        const char* name;
        std::optional<ToolType> active;
        std::vector<ToolType> open; // opened in this order
        int tab;
        std::string category;
    } cases[] = {
        {"a Ruler window is key", ToolType::ruler, {ToolType::ruler}, 2, "displayBehavior"},
        {"the active tool wins over open ones",
         ToolType::crosshair,
         {ToolType::lens, ToolType::crosshair},
         6,
         "displayBehavior"},
        {"a Monocle and a Guide open, none active",
         std::nullopt,
         {ToolType::monocle, ToolType::guide},
         4,
         "guideManagement"},
        {"nothing open", std::nullopt, {}, 0, "tools"},
    };
    for (const auto& c : cases) {
        // All cases share one set of expectations, so SCOPED_TRACE tags any failure with the
        // case's name.
        SCOPED_TRACE(c.name);
        // A fresh ToolBoxStore for each case, so tools opened in one case are not open in the
        // next.
        ToolBoxStore toolBox;
        for (auto type : c.open)
            toolBox.openTool(type);
        // Assigned after the opening loop, so the store sees exactly the case's value, nullopt
        // included.
        toolBox.activeTool = c.active;
        // The store reads the toolbox here, at construction; later changes to the toolbox are not
        // part of this test.
        ShortcutViewerStore store(toolBox);
        EXPECT_EQ(store.selectedTab.get(), c.tab);
        EXPECT_EQ(store.selectedCategory.get(), c.category);
        // A store made with no viewer window focused starts inactive.
        EXPECT_FALSE(store.isActive.get());
    }
}

TEST(ShortcutViewerStore, EveryTabAssignmentStartsAtTheTabsFirstCategory)
{
    test::ScopedSettings settings;
    ToolBoxStore toolBox;
    ShortcutViewerStore store(toolBox);
    // Tab 1 is the Lens, whose first category is colorManagement.
    store.selectedTab = 1;
    EXPECT_EQ(store.selectedCategory.get(), "colorManagement");
    store.selectedCategory = "windowSizing";
    EXPECT_EQ(store.actions(), ShortcutCatalogue::of(ToolType::lens).shortcutActionIDs("windowSizing"));

    std::vector<std::string> announced;
    // The expected list starts with windowSizing, the value current when the sink is made. The
    // sink therefore reports the present value first and then each later assignment.
    Cancellable log = store.selectedCategory.sink([&](const std::string& category) { announced.push_back(category); });
    store.selectedTab = 3; // the Frame
    EXPECT_EQ(store.selectedCategory.get(), "gridControl");
    EXPECT_EQ(store.title(store.selectedCategory.get()), "Grid Control");

    // The same tab again goes back to its first category too.
    store.selectedCategory = "windowMovement";
    // Assigning the tab that is already selected still resets the category, and the sink announces
    // gridControl a second time.
    store.selectedTab = 3;
    EXPECT_EQ(store.selectedCategory.get(), "gridControl");
    EXPECT_EQ(announced, (Texts{"windowSizing", "gridControl", "windowMovement", "gridControl"}));

    // Tab 0 is the essentials, whose first category is tools.
    store.selectedTab = 0;
    EXPECT_EQ(store.selectedCategory.get(), "tools");
}

TEST(ShortcutViewerStore, TheQueriesAnswerForTheSelectedTabAndCategory)
{
    test::ScopedSettings settings;
    ToolBoxStore toolBox;
    ShortcutViewerStore store(toolBox);

    // The essentials.
    EXPECT_EQ(store.categories(), (Texts{"tools", "windows", "displayBehavior", "globalHotkeys"}));
    EXPECT_EQ(store.actions().front(), "openLens");
    EXPECT_EQ(store.description("openLens"), "Open Lens (up to 2 instances)");
    EXPECT_EQ(store.keyCombos("openLens"), std::vector<KeyCombo>{*KeyCombo::fromString("Cmd+1")});
    EXPECT_EQ(store.title("globalHotkeys"), "Global Hotkeys");
    // description looks only within the selected tab: a Lens action id gives an empty string on
    // the essentials tab.
    EXPECT_EQ(store.description("togglePixelGrid"), ""); // a Lens action is not an essential one

    // A tool: the Guide, at its selected-guide movement.
    store.selectedTab = 4;
    store.selectedCategory = "guideMovement";
    const auto& guide = ShortcutCatalogue::of(ToolType::guide);
    EXPECT_EQ(store.categories(), guide.shortcutCategoryIDs());
    EXPECT_EQ(store.actions(), guide.shortcutActionIDs("guideMovement"));
    EXPECT_EQ(store.title("guideMovement"), "Selected Guide movement");
    EXPECT_EQ(store.description("moveLeftBy1"), guide.actionDescription("moveLeftBy1"));
    EXPECT_EQ(store.keyCombos("moveLeftBy1"), guide.keyCombos("moveLeftBy1"));
    // On the Guide tab, the essentials' openLens has no description.
    EXPECT_EQ(store.description("openLens"), "");

    // A category the tab does not have lists nothing.
    store.selectedCategory = "sizing";
    // sizing is not one of the Guide's categories, so actions gives an empty list rather than
    // failing.
    EXPECT_TRUE(store.actions().empty());

    // A tab outside the bar has nothing at all.
    store.selectedTab = 9;
    // Tab 9 is past the seven tabs 0 to 6. The category becomes empty, and every query returns
    // empty, even for ids that are valid on other tabs.
    EXPECT_EQ(store.selectedCategory.get(), "");
    EXPECT_TRUE(store.categories().empty());
    EXPECT_TRUE(store.actions().empty());
    EXPECT_EQ(store.title("displayBehavior"), "");
    EXPECT_TRUE(store.keyCombos("openLens").empty());
}
