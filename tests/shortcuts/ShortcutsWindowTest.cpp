/*
 * Checks the shortcut viewer's window in the test application: its size, placement and frame, how
 * the store's isActive follows keyboard focus, the two ways of closing it, and the selection it
 * opens with. Each test opens the window through the toolbox store's toggle and one event-loop
 * pass. Closing clears isShortcutViewerOpen at once, while the window itself is gone only after
 * the next pass.
 */
#include "shortcuts/ShortcutsWindow.h"

#include "common/ButtonContainer.h"
#include "common/DeleteButton.h"
#include "common/Toolbar.h"
#include "common/WindowContentContainer.h"
#include "shortcuts/ShortcutsTesting.h"
#include "support/ViewTesting.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

using namespace solvandra;

namespace {

using ShortcutsWindowTest = test::ShortcutsTest;

} // namespace

TEST_F(ShortcutsWindowTest, TheWindowIsAtLeast700By480CentredShadowedAndMovableByItsBackground)
{
    auto& window = open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Tool Shortcuts");
    EXPECT_GE(window.width(), 700);
    EXPECT_GE(window.height(), 480);
    // The content container alone must also reach 700 by 480, not just the window around it.
    EXPECT_GE(view()->container()->width(), 700);
    EXPECT_GE(view()->container()->height(), 480);
    EXPECT_TRUE(window.hasShadow());
    EXPECT_TRUE(window.isMovableByWindowBackground());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window's centre must be within 2 pixels, by Manhattan distance, of the primary screen's
    // centre.
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(ShortcutsWindowTest, TheStoreKnowsWhetherTheWindowIsKeyAndTheControlsFollowIt)
{
    auto& window = open();
    ASSERT_TRUE(test::focus(&window));
    EXPECT_TRUE(store().isActive.get());
    EXPECT_EQ(view()->toolbar()->underlineColor(), Theme::shared().color()->primary);
    EXPECT_TRUE(view()->toolbar()->button(0)->environment().isWindowActive);

    // Opening the palette and focusing it takes key status from the viewer. The toolbar underline
    // then turns to secondaryControl, and the buttons see an inactive window.
    toolBox->store.isPaletteOpen = true;
    test::runOnePass();
    ASSERT_TRUE(test::focus(toolBox->paletteWindow()));
    EXPECT_FALSE(store().isActive.get());
    EXPECT_EQ(view()->toolbar()->underlineColor(), Theme::shared().color()->secondaryControl);
    EXPECT_FALSE(view()->toolbar()->button(0)->environment().isWindowActive);

    // Focusing the viewer again turns the store and the toolbar back to active.
    ASSERT_TRUE(test::focus(&window));
    EXPECT_TRUE(store().isActive.get());
    EXPECT_TRUE(view()->toolbar()->button(0)->environment().isWindowActive);
}

TEST_F(ShortcutsWindowTest, TheCloseDotAndEscapeCloseTheViewerAndClearItsFlag)
{
    const std::vector<std::pair<const char*, std::function<void(ShortcutsWindow&)>>> closers{
        {"close dot",
         [](ShortcutsWindow& window) {
             test::click(window.view()->container()->closeButton(), {7, 7});
         }},
        {"Escape",
         [](ShortcutsWindow& window) {
             // Escape is sent to the focused window's handle, where a key press would arrive.
             ASSERT_TRUE(test::focus(&window));
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(window.windowHandle(), &escape);
         }},
    };
    for (const auto& [name, closeWindow] : closers) {
        SCOPED_TRACE(name);
        auto& window = open();
        closeWindow(window);
        // The flag drops right after closing, before any pass; the window disappears only after
        // the next pass.
        EXPECT_FALSE(toolBox->store.isShortcutViewerOpen.get());
        test::runOnePass();
        EXPECT_EQ(this->window(), nullptr);
    }
}

TEST_F(ShortcutsWindowTest, ReopeningStartsAfreshAtTheInitialSelection)
{
    auto& first = open();
    // The selection is moved off its start before closing, so a reopened store that kept it would
    // fail below.
    first.store().selectedTab = 3;
    first.store().selectedCategory = "windowMovement";
    toolBox->store.toggleShortcutViewer();
    test::runOnePass();
    ASSERT_EQ(window(), nullptr);

    open();
    // The reopened viewer has a new store, back at tab 0 and its first category.
    EXPECT_EQ(store().selectedTab.get(), 0);
    EXPECT_EQ(store().selectedCategory.get(), "tools");
    EXPECT_TRUE(view()->toolbar()->button(0)->isSelected());
}

TEST_F(ShortcutsWindowTest, WithARulerWindowKeyItOpensOnTheRulersTabAtItsFirstCategory)
{
    toolBox->store.openTool(ToolType::ruler);
    // The Ruler's window appears only after event-loop passes, so the test waits for an instance
    // before focusing its first window.
    ASSERT_TRUE(test::runUntil([this] { return !toolBox->instances().at(ToolType::ruler).empty(); }));
    ASSERT_TRUE(test::focus(toolBox->instances().at(ToolType::ruler).front()->windows().front().get()));
    // The viewer is opened only once the Ruler is the active tool, since the store reads
    // activeTool when it is made.
    ASSERT_EQ(toolBox->store.activeTool.get(), ToolType::ruler);

    open();
    EXPECT_EQ(store().selectedTab.get(), 2);
    EXPECT_EQ(store().selectedCategory.get(), "displayBehavior");
    EXPECT_TRUE(view()->toolbar()->button(2)->isSelected());
    EXPECT_FALSE(view()->toolbar()->button(0)->isSelected());
}
