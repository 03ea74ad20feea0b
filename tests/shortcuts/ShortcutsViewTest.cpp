/*
 * Drives the shortcut viewer's view inside the test application that ShortcutsTest sets up. Each
 * test opens the window through the toolbox store, clicks toolbar buttons and category rows, and
 * reads back the labels, the marked rows and the line items. A click changes the store at once,
 * but the view rebuilds on a later event-loop pass, so every click is followed by settle() before
 * the view is inspected. Expected texts come either literally or from ShortcutCatalogue, so the
 * view must list a category's actions in catalogue order. The tests also check the export button's
 * tooltip and its failure notice, and the theme colours in light and dark mode.
 */
#include "shortcuts/ShortcutsView.h"

#include "common/ButtonContainer.h"
#include "common/ImageButton.h"
#include "common/ThemedText.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "common/Toolbar.h"
#include "common/VSelect.h"
#include "common/WindowContentContainer.h"
#include "shortcuts/ShortcutCatalogue.h"
#include "shortcuts/ShortcutLineItem.h"
#include "shortcuts/ShortcutsTesting.h"
#include "support/ChildViews.h"
#include "support/NoticeTesting.h"
#include "support/ViewTesting.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>

using namespace solvandra;

namespace {

using Texts = std::vector<std::string>;

class ShortcutsViewTest : public test::ShortcutsTest {
protected:
    // The view follows the store on the next pass; its new rows are laid out before a click.
    static void settle()
    {
        // The view follows the store only on this pass.
        test::runOnePass();
        // Flushing pending LayoutRequest events now gives the rebuilt rows real geometry, so the
        // next click's local coordinates land inside them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // The titles of the category rows, top to bottom, and which one is marked.
    QStringList categoryTitles() const
    {
        QStringList titles;
        // Each row's title is the first ThemedText below the row's content, found by dynamic_cast
        // through firstBelow.
        VSelectRows* list = view()->categoryList();
        for (int i = 0; i < list->rowCount(); ++i)
            titles << test::firstBelow<ThemedText>(list->row(i)->content())->text();
        return titles;
    }
    int markedCategory() const
    {
        VSelectRows* list = view()->categoryList();
        for (int i = 0; i < list->rowCount(); ++i) {
            if (list->row(i)->isSelected())
                return i;
        }
        // -1 when no row is marked.
        return -1;
    }
    QStringList shownDescriptions() const
    {
        QStringList texts;
        for (const ShortcutLineItem* item : view()->lineItems())
            texts << item->descriptionView()->text();
        return texts;
    }
    static QStringList descriptions(ToolType type, const std::string& category)
    {
        const auto& catalogue = ShortcutCatalogue::of(type);
        QStringList texts;
        // value() throws std::bad_optional_access when the tool has no such category, so a
        // mistyped id fails the test loudly instead of comparing empty lists.
        const auto actions = catalogue.shortcutActionIDs(category).value();
        for (const auto& action : actions)
            texts << catalogue.actionDescription(action);
        return texts;
    }
};

} // namespace

TEST_F(ShortcutsViewTest, TheChromeShowsTheTitleTheExportButtonAndTheSevenTabs)
{
    open();
    auto* title = test::firstBelow<ThemedText>(view()->container()->title());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Tool Shortcuts");
    EXPECT_TRUE(view()->container()->useVisualEffect());

    QStringList tabs;
    for (const auto& item : view()->toolbar()->items())
        tabs << item.title;
    // The seven tabs in bar order; their indexes are the selectedTab values used throughout.
    EXPECT_EQ(tabs, (QStringList{"Essentials", "Lens", "Ruler", "Frame", "Guide", "Monocle", "Crosshair"}));
    EXPECT_EQ(view()->toolbar()->items()[0].iconName, "status-item");
    EXPECT_EQ(view()->toolbar()->items()[5].iconName, "monocle-tool");
    // Button 1, the Lens tab, must be at least 60 pixels wide.
    EXPECT_GE(view()->toolbar()->button(1)->width(), 60);
    // Made once and shared by every viewer.
    EXPECT_EQ(ShortcutsView::tabItems()[3].id, view()->toolbar()->items()[3].id);

    // The viewer opens on the essentials, with its first category marked.
    EXPECT_EQ(categoryTitles(), (QStringList{"Tools", "Windows", "Display Behavior", "Global Hotkeys"}));
    EXPECT_EQ(markedCategory(), 0);
    EXPECT_EQ(shownDescriptions().front(), "Open Lens (up to 2 instances)");

    // The export button tells what it does.
    test::hover(view()->exportButton(), true);
    // Hovering shows the shared ToolTip window, whose text sits in a QLabel inside its content
    // view.
    ASSERT_TRUE(ToolTip::isShown());
    auto* tip = ToolTip::window().contentView()->findChild<QLabel*>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "Open HTML Cheat sheet");
    test::hover(view()->exportButton(), false);
}

TEST_F(ShortcutsViewTest, ATabShowsItsCategoriesAndACategoryItsActions)
{
    open();
    // Button 3 is the Frame. The store is checked before settle() because the click changes it at
    // once.
    test::click(view()->toolbar()->button(3), {10, 10}); // the Frame
    EXPECT_EQ(store().selectedTab.get(), 3);
    EXPECT_EQ(store().selectedCategory.get(), "gridControl");
    settle();
    EXPECT_TRUE(view()->toolbar()->button(3)->isSelected());
    EXPECT_EQ(
        categoryTitles(),
        (QStringList{"Grid Control", "Display Behavior", "Copying Snapshot", "Window Movement", "Window Sizing"}));
    EXPECT_EQ(markedCategory(), 0);
    EXPECT_EQ(shownDescriptions(), descriptions(ToolType::frame, "gridControl"));

    // Another category: its actions, the same tab.
    VSelectRows* list = view()->categoryList();
    // Row 4 is Window Sizing, the fifth of the Frame's five categories.
    test::click(list->row(4), {5, 5});
    EXPECT_EQ(store().selectedCategory.get(), "windowSizing");
    settle();
    EXPECT_EQ(store().selectedTab.get(), 3);
    // The same list object is still in place, so changing the category within a tab does not
    // replace the category list.
    EXPECT_EQ(view()->categoryList(), list);
    EXPECT_EQ(markedCategory(), 4);
    EXPECT_EQ(shownDescriptions(), descriptions(ToolType::frame, "windowSizing"));

    // The same tab again: back at its first category.
    test::click(view()->toolbar()->button(3), {10, 10});
    settle();
    EXPECT_EQ(markedCategory(), 0);
    EXPECT_EQ(shownDescriptions(), descriptions(ToolType::frame, "gridControl"));

    // Another tool: its own categories.
    test::click(view()->toolbar()->button(2), {10, 10});
    settle();
    EXPECT_EQ(categoryTitles(), (QStringList{"Display Behavior", "Rotation", "Sizing", "Movement"}));
    EXPECT_EQ(shownDescriptions(), descriptions(ToolType::ruler, "displayBehavior"));
    // Dereferencing the optional relies on the Ruler having displayBehavior, which the titles
    // above confirm.
    const auto actions = *ShortcutCatalogue::of(ToolType::ruler).shortcutActionIDs("displayBehavior");
    // The sizes are asserted before the loop, which indexes lineItems by the catalogue's count.
    ASSERT_EQ(view()->lineItems().size(), actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i)
        EXPECT_EQ(view()->lineItems()[i]->shortcuts(), ShortcutCatalogue::of(ToolType::ruler).keyCombos(actions[i]))
            << actions[i];
}

TEST_F(ShortcutsViewTest, AGlobalToggleWithoutAHotKeySaysNoShortcutIsAssigned)
{
    // The Lens global shortcut is cleared before the window opens, so the viewer builds its Global
    // Hotkeys rows without it.
    HotKeys::setShortcut("shortcut.lens", std::nullopt);
    open();
    // Row 3 is Global Hotkeys in the essentials.
    test::click(view()->categoryList()->row(3), {5, 5}); // Global Hotkeys
    settle();
    const auto& items = view()->lineItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0]->descriptionView()->text(), "Toggle Lens from any application");
    // Without a combo the row holds a single ThemedText in place of a ShortcutIndicator.
    ASSERT_EQ(items[0]->row().size(), 1u);
    auto* none = dynamic_cast<ThemedText*>(items[0]->row().front());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), "No shortcut assigned");

    // The Ruler keeps its default: Ctrl, Alt, Super and 2.
    ASSERT_EQ(items[1]->row().size(), 1u);
    // A ShortcutIndicator shows each key of the combo as its own KeyCap, in order.
    auto* ruler = dynamic_cast<ShortcutIndicator*>(items[1]->row().front());
    ASSERT_TRUE(ruler);
    QStringList caps;
    for (const KeyCap* cap : ruler->caps())
        caps << cap->text();
    EXPECT_EQ(caps, (QStringList{"Ctrl", "Alt", "Super", "2"}));
}

TEST_F(ShortcutsViewTest, TheExportButtonOpensTheSheetOrWarnsForFiveSeconds)
{
    open();
    // The notice count is taken first, so the checks below count only notices raised in this test.
    const int shown = Notifier::shared().shownCount();
    test::click(view()->exportButton(), {5, 5});
    ASSERT_EQ(workspace.opened.size(), 1u);
    // The sheet was written and handed to the faked workspace to open, and no notice appeared.
    EXPECT_TRUE(workspace.opened.front().toLocalFile().endsWith("/shortcut-viewer.html"));
    EXPECT_EQ(Notifier::shared().shownCount(), shown);

    // A file where the private folder would go: the sheet cannot be written.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    // A plain file named solvandra in a fresh folder stands where the cache subfolder would be
    // made, so writing the sheet fails.
    QTemporaryDir blocked;
    QFile file(blocked.filePath("solvandra"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CACHE_HOME", blocked.path().toLocal8Bit());
    test::click(view()->exportButton(), {5, 5});
    // The fixture's cache path is restored right after the failing click.
    qputenv("XDG_CACHE_HOME", cache);
    // Nothing more was opened; one warning notice was shown instead.
    EXPECT_EQ(workspace.opened.size(), 1u);
    ASSERT_EQ(Notifier::shared().shownCount(), shown + 1);
    const auto& notice = *Notifier::shared().lastNotice();
    // The notice stays for 5.
    EXPECT_EQ(notice.duration, 5);
    EXPECT_EQ(notice.content.icon, "warning");
    // The cause below the specified text, in words the user can act on.
    EXPECT_EQ(
        std::get<LabelledValue>(notice.content.message),
        (LabelledValue{"Failed to generate the Shortcuts HTML sheet",
                       "\u201Csolvandra/shortcut-sheet\u201D in your cache folder is not a private folder of yours."}));
    // The viewer stays as it was.
    EXPECT_EQ(store().selectedTab.get(), 0);
    // A failed export leaves the viewer open, on the same tab.
    EXPECT_TRUE(toolBox->store.isShortcutViewerOpen.get());
}

TEST_F(ShortcutsViewTest, TheViewDrawsWithTheThemeInBothModes)
{
    for (const auto mode : {InterfaceMode::light, InterfaceMode::dark}) {
        SCOPED_TRACE(rawValue(mode));
        Theme::shared().setMode(mode);
        auto& window = open();
        // The window is focused so the marked tab draws in the active colours. The window test
        // shows that the underline uses secondaryControl otherwise.
        ASSERT_TRUE(test::focus(&window));
        settle();
        const QImage image = window.grab().toImage();
        const auto& colors = Theme::shared().color().get();
        // The marked tab and category in the theme's colour, the key caps as badges.
        const QRect tab = test::rectIn(view()->toolbar()->button(0), &window);
        // More than a third of the marked tab's area must count as the primary colour. The cap
        // check below needs more than half of a key cap inset by 2 pixels on each side.
        EXPECT_GT(test::countPixels(image, colors.primary, tab, 12), tab.width() * tab.height() / 3);
        auto* indicator = dynamic_cast<ShortcutIndicator*>(view()->lineItems().front()->row().front());
        ASSERT_TRUE(indicator);
        const QRect cap = test::rectIn(indicator->caps().front(), &window).adjusted(2, 2, -2, -2);
        EXPECT_GT(test::countPixels(image, colors.badge, cap, 8), cap.width() * cap.height() / 2);
        // Toggling closes the viewer, so the next mode opens a new window drawn with that mode's
        // theme.
        toolBox->store.toggleShortcutViewer();
        settle();
    }
}
