// The shortcut viewer on a real X server, driven as a user would: the palette's menu opens it, a
// click on a tab shows that tool's categories, and Escape closes it.
#include "shortcuts/ShortcutsWindow.h"

#include "app/AppDelegate.h"
#include "app/MenuService.h"
#include "app/PaletteWindow.h"
#include "app/ToolBox.h"
#include "common/ButtonContainer.h"
#include "common/PreferencesStore.h"
#include "common/ThemedText.h"
#include "common/Toolbar.h"
#include "common/VSelect.h"
#include "keyboard/HotKeys.h"
#include "platform/x11/X11WindowHints.h"
#include "services/AppInfo.h"
#include "shortcuts/ShortcutViewerStore.h"
#include "shortcuts/ShortcutsView.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeHotKeyService.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Starts the whole application against the X server the test runs on and drives it through
// XTestInput with real pointer and key events. Settings are written so that no tools reopen, the
// palette opens, and neither the welcome window nor an update notice for a new version appears.
class ShortcutsWindowX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A US layout, so the key names tapped below map to the expected keys.
        QProcess::execute("setxkbmap", {"us"});
        ToolBoxStore::Keys::openTools().write({});
        ToolBoxStore::Keys::open().write(true);
        ToolBoxStore::Keys::showWelcome().write(false);
        ToolBoxStore::Keys::previousVersion().write(AppInfo::version());
        // bringToFront is turned off in the preferences before the app is built.
        PreferencesStore::shared().bringToFront = false;
        toolBox = std::make_unique<ToolBox>();
        delegate = std::make_unique<AppDelegate>(*toolBox);
        // The delegate is told that screen capture is allowed.
        delegate->screenCapturePermission = [] { return true; };
        delegate->applicationDidFinishLaunching();
        // Nothing is driven until the palette exists and is key both on the X server and in Qt.
        ASSERT_TRUE(test::runUntil([this] { return palette() && isKey(palette()); }));
    }
    void TearDown() override
    {
        // The delegate was built over the toolbox, so it goes first.
        delegate.reset();
        toolBox.reset();
        // Clears the global hotkeys registered while the application ran.
        HotKeys::removeAll();
        test::runOnePass();
    }

    PaletteWindow* palette() const { return dynamic_cast<PaletteWindow*>(toolBox->paletteWindow()); }
    ShortcutsWindow* viewer() const { return dynamic_cast<ShortcutsWindow*>(toolBox->shortcutsWindow()); }
    static bool isKey(QWidget* window)
    {
        // Key means both the X input focus and Qt's active window are this window.
        return x11::inputFocusWindow() == window->winId() && QApplication::activeWindow() == window;
    }
    static QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }
    static QPoint centreOf(const QMenu* menu, const QAction* action)
    {
        // actionGeometry takes a non-const QAction*, hence the const_cast.
        return menu->mapToGlobal(menu->actionGeometry(const_cast<QAction*>(action)).center());
    }
    static QAction* action(const QMenu* menu, const QString& text)
    {
        for (QAction* each : menu->actions()) {
            if (each->text() == text)
                return each;
        }
        // nullptr when no action has that text.
        return nullptr;
    }

    QStringList categoryTitles() const
    {
        QStringList titles;
        VSelectRows* list = viewer()->view()->categoryList();
        for (int i = 0; i < list->rowCount(); ++i) {
            // Every ThemedText below a row is collected, not only the first, so a row with two
            // texts adds two titles.
            for (QWidget* child : list->row(i)->content()->findChildren<QWidget*>()) {
                if (auto* text = dynamic_cast<ThemedText*>(child))
                    titles << text->text();
            }
        }
        return titles;
    }

    test::ScopedSettings settings;
    test::FakeAlert alert;
    test::FakeHotKeyService hotKeys;
    test::FakeWorkspace workspace;
    test::XTestInput input;
    std::unique_ptr<ToolBox> toolBox;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(ShortcutsWindowX11, TheMenuItemOpensTheViewerATabClickShowsItsCategoriesAndEscapeClosesIt)
{
    // The palette's context menu, Window, Shortcut Viewer.
    const QPoint onPalette = centreOf(palette()) + QPoint(0, palette()->height() / 2 - 3);
    // The menu is fetched before the click so its show and hide signals can be counted.
    QMenu* menu = MenuService::shared().mainQMenu();
    int shows = 0;
    int hides = 0;
    // counting is the context object of both connections, so they are cut when it is destroyed at
    // the end of the test.
    QObject counting;
    QObject::connect(menu, &QMenu::aboutToShow, &counting, [&] { ++shows; });
    QObject::connect(menu, &QMenu::aboutToHide, &counting, [&] { ++hides; });
    // Button 3 is a right click, placed 3 pixels above the palette's bottom edge.
    input.click(onPalette, 3);
    // On failure the message reports the click point, the palette's place and size on the server,
    // the show and hide counts, and the focused window.
    ASSERT_TRUE(test::runUntil([menu] { return menu->isVisible(); }))
        << "clicked at " << onPalette.x() << "," << onPalette.y() << ", the palette on the server at "
        << test::onServer(*palette()).x() << "," << test::onServer(*palette()).y() << " " << palette()->width() << "x"
        << palette()->height() << "; the menu was shown " << shows << " and hidden " << hides << " times, focus on "
        << x11::inputFocusWindow() << ", the palette " << palette()->winId();
    QAction* windowMenu = action(menu, "Window");
    ASSERT_TRUE(windowMenu && windowMenu->menu());
    // Hovering over Window opens its submenu.
    input.moveTo(centreOf(menu, windowMenu));
    QMenu* submenu = windowMenu->menu();
    ASSERT_TRUE(test::runUntil([submenu] { return submenu->isVisible(); }));
    QAction* item = action(submenu, "Shortcut Viewer");
    ASSERT_TRUE(item);
    input.moveTo(centreOf(submenu, item));
    // The click waits until the item is highlighted, so that it lands on the active action.
    ASSERT_TRUE(test::runUntil([submenu, item] { return submenu->activeAction() == item; }));
    input.click(centreOf(submenu, item));

    // The viewer must become key both on the server and in Qt before its store is checked.
    ASSERT_TRUE(test::runUntil([this] { return viewer() && isKey(viewer()); }));
    EXPECT_TRUE(toolBox->store.isShortcutViewerOpen.get());
    EXPECT_TRUE(viewer()->store().isActive.get());
    EXPECT_EQ(categoryTitles(), (QStringList{"Tools", "Windows", "Display Behavior", "Global Hotkeys"}));

    // The Ruler's tab.
    input.click(centreOf(viewer()->view()->toolbar()->button(2)));
    // The category list changes on a later pass, so the test polls for it and prints the titles
    // found on timeout.
    ASSERT_TRUE(test::runUntil([this] {
        return categoryTitles() == QStringList{"Display Behavior", "Rotation", "Sizing", "Movement"};
    })) << categoryTitles().join(", ").toStdString();
    EXPECT_EQ(viewer()->store().selectedTab.get(), 2);
    EXPECT_TRUE(viewer()->view()->toolbar()->button(2)->isSelected());
    EXPECT_TRUE(viewer()->view()->categoryList()->row(0)->isSelected());
    EXPECT_FALSE(viewer()->view()->lineItems().empty());

    // Escape with no modifiers, sent as a real key press to the focused viewer.
    input.tap({}, "ESC");
    ASSERT_TRUE(test::runUntil([this] { return !viewer(); }));
    EXPECT_FALSE(toolBox->store.isShortcutViewerOpen.get());
    // Closing the viewer leaves the palette open.
    EXPECT_TRUE(toolBox->store.isPaletteOpen.get());
}
