/*
 * Checks the menu model MenuService builds and the Qt menus it renders from that model. The tests
 * cover the main menu's five submenus row by row, the Help items' images and link addresses, the
 * status item's menu, tool keys under a swapped keyboard layout, and the shortcuts that reach a
 * responder. Expected rows are written as Row tables and compared item by item by expectRows.
 * RecordingResponder stands in for the application: it answers validation from a small table and
 * records each performed command. Each test owns a fresh MenuService through the fixture, and
 * calls installMainMenu or setResponder on it before reading its Qt menus or pressing keys.
 */
#include "app/MenuService.h"
#include "common/Icons.h"
#include "keyboard/Keyboard.h"
#include "keyboard/UsKeyLayout.h"
#include "keyboard/KeyboardTestLayouts.h"
#include "support/RunLoop.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QGlyphRun>
#include <QMenu>
#include <QPalette>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

// Qt's own entry for a key press from the window system, shortcuts included (what QtTest uses).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autorep, ushort count);

using namespace solvandra;

namespace {

// Modifier masks shared by the expected rows; optCmd is option and command together, as the reset
// and cycle-mode rows use.
constexpr ModifierFlags cmd = modifier::command;
constexpr ModifierFlags optCmd = modifier::option | modifier::command;

// One expected row: title, command, key, modifiers, represented object. Separators are "-".
struct Row {
    QString title;
    std::string action;
    QString key;
    // Compared only when key is non-empty, so keyless rows can hold 0 here whatever mask the item
    // has.
    ModifierFlags modifiers;
    // Compared with the item's represented object; {} stands for an item without one.
    RepresentedObject object;
};

// A row titled "-" is checked only for isSeparator; expectRows ignores its other fields.
const Row separator{"-", "", "", 0, {}};

// The size assertion returns from expectRows before any indexing, so a short menu is never read
// past its end. Rows are then compared in order, with a trace naming the menu, the index and the
// title of the failing row.
void expectRows(const Menu& menu, const std::vector<Row>& rows)
{
    ASSERT_EQ(menu.items.size(), rows.size()) << menu.title.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& item = menu.items[i];
        const auto& row = rows[i];
        SCOPED_TRACE(menu.title.toStdString() + " row " + std::to_string(i) + " " + row.title.toStdString());
        if (row.title == "-") {
            EXPECT_TRUE(item.isSeparator);
            continue;
        }
        EXPECT_FALSE(item.isSeparator);
        EXPECT_EQ(item.title, row.title);
        // The command is compared as its raw string, e.g. "openTool:" for every tool row.
        EXPECT_EQ(rawValue(item.action), row.action);
        EXPECT_EQ(item.keyEquivalent, row.key);
        // A keyless item's mask is left unchecked.
        if (!row.key.isEmpty()) {
            EXPECT_EQ(item.modifierMask, row.modifiers);
        }
        EXPECT_EQ(item.representedObject, row.object);
    }
}

// The six tool rows in tool order, keyed "1" to "6" with one shared mask; both the Tool menu and
// the status item's menu start with them.
std::vector<Row> toolRows(ModifierFlags modifiers)
{
    return {{"Lens", "openTool:", "1", modifiers, ToolType::lens},
            {"Ruler", "openTool:", "2", modifiers, ToolType::ruler},
            {"Frame", "openTool:", "3", modifiers, ToolType::frame},
            {"Guide", "openTool:", "4", modifiers, ToolType::guide},
            {"Monocle", "openTool:", "5", modifiers, ToolType::monocle},
            {"Crosshair", "openTool:", "6", modifiers, ToolType::crosshair}};
}

// first is taken by value, appended to and returned, so neither argument is changed.
std::vector<Row> concat(std::vector<Row> first, const std::vector<Row>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Records what the menus send and answers validation from a small table.
class RecordingResponder final : public MenuResponder {
public:
    // Only two items are touched: the reset-active-tool item's enabled state follows resetEnabled,
    // and the Lens item is checked with the marker appended to its title, as an active tool would
    // be; every other item keeps what the menu gave it.
    void validate(MenuItem& item) override
    {
        if (item.representedObject == RepresentedObject(ToolActionType::resetActiveTool))
            item.isEnabled = resetEnabled;
        if (item.representedObject == RepresentedObject(ToolType::lens)) {
            item.isChecked = true;
            item.title += " \u29BF";
        }
    }
    // Records the raw command of each performed item in order and reports it handled.
    bool perform(const MenuItem& item) override
    {
        performed.push_back(rawValue(item.action));
        return true;
    }
    // Flipped between shows in the rendered-menu test to make the reset item disabled, then
    // enabled again.
    bool resetEnabled = true;
    std::vector<std::string> performed;
};

// Each test has its own service: its menu and keys go away with it.
class MenuServiceTest : public test::UsLayoutTest {
protected:
    // A fresh service per test, so no test sees another's installed menu or responder.
    MenuService service;
};

} // namespace

TEST_F(MenuServiceTest, MainMenuHasTheFiveMenusWithTheirItems)
{
    // The model exists only after installMainMenu; mainMenu reads it.
    service.installMainMenu();
    const Menu& main = service.mainMenu();
    // Top-level items carry no command or key of their own; each only holds its submenu, titled
    // like the item.
    ASSERT_EQ(main.items.size(), 5u);
    const std::vector<QString> titles{"Solvandra", "Edit", "Tool", "Window", "Help"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(main.items[i].title, titles[i]);
        EXPECT_EQ(main.items[i].action, MenuAction::none);
        EXPECT_TRUE(main.items[i].keyEquivalent.isEmpty());
        ASSERT_TRUE(main.items[i].submenu);
        EXPECT_EQ(main.items[i].submenu->title, titles[i]);
    }

    // Application menu: the separator sits at index 3, and Preferences and Check for Updates take
    // "," and "/" with command; About has no key, so its mask is not compared.
    expectRows(*main.items[0].submenu,
               {{"About Solvandra", "aboutApp", "", 0, {}},
                {"Preferences", "openPreferences", ",", cmd, {}},
                {"Check for Updates...", "checkForUpdates", "/", cmd, {}},
                separator,
                {"Hide Solvandra", "hide:", "h", cmd, {}},
                {"Quit Solvandra", "terminate:", "q", cmd, {}}});
    expectRows(*main.items[1].submenu, {{"Copy", "copy:", "c", cmd, {}}});
    // Tool menu order: six tools, a separator at 6, Reset Active Tool at 7, a separator at 8,
    // Cycle Color Theme at 9 and Cycle Mode at 10. The rendered-menu test picks actions by these
    // indices. Both cycle rows use "e" and differ only by option.
    expectRows(*main.items[2].submenu,
               concat(toolRows(cmd),
                      {separator,
                       {"Reset Active Tool", "resetTool", "r", optCmd, ToolActionType::resetActiveTool},
                       separator,
                       {"Cycle Color Theme", "cycleColorTheme", "e", cmd, {}},
                       {"Cycle Mode", "cycleMode", "e", optCmd, {}}}));
    // Window commands carry WindowActionType objects, while the screenshot row carries a
    // ToolActionType.
    expectRows(*main.items[3].submenu,
               {{"Close Window", "closeActiveWindow:", "w", cmd, WindowActionType::close},
                {"Tool Palette", "toggleToolBox", "t", cmd, WindowActionType::palette},
                {"Shortcut Viewer", "toggleShortcutViewer", "u", cmd, WindowActionType::shortcutViewer},
                separator,
                {"Take Screenshot", "screenshotActiveWindow", "s", cmd, ToolActionType::takeScreenshot}});
    // Every link row sends the same launchUrl: command, and only its URLType object tells which
    // address to open. Indices 0, 2, 4, 5, 7 and 8 are the ones the image test reads.
    expectRows(*main.items[4].submenu,
               {{"Welcome Tour", "launchTour", "", 0, {}},
                separator,
                {"Online Documentation", "launchUrl:", "", 0, URLType::docs},
                separator,
                {"Website", "launchUrl:", "", 0, URLType::website},
                {"Twitter", "launchUrl:", "", 0, URLType::twitter},
                separator,
                {"Chat on Discord", "launchUrl:", "", 0, URLType::discord},
                {"Report Issue on Github", "launchUrl:", "", 0, URLType::github}});
}

TEST_F(MenuServiceTest, HelpItemsCarryTheirImagesAndLinksWithoutAnAddressAreDisabled)
{
    // makeHelpMenu fills a menu made here, without installing the main menu.
    Menu help;
    service.makeHelpMenu(help);
    // A missing image reads as a default MenuImage, so the comparisons below fail instead of
    // throwing from the optional.
    const auto image = [&](std::size_t i) { return help.items[i].image.value_or(MenuImage{}); };
    // The tour item uses bundle artwork at size 0 by 0.
    EXPECT_EQ(image(0), (MenuImage{"status-item", MenuImage::Source::bundle, Size{0, 0}}));
    // Index 2 is a system image at 24 by 24; index 4 is 16 by 16, as is the bundle image at index
    // 5.
    EXPECT_EQ(image(2).size, (Size{24, 24}));
    EXPECT_EQ(image(2).source, MenuImage::Source::system);
    EXPECT_EQ(image(4).size, (Size{16, 16}));
    EXPECT_EQ(image(5), (MenuImage{"twitter", MenuImage::Source::bundle, Size{16, 16}}));
    EXPECT_EQ(image(7).name, "discord");
    EXPECT_EQ(image(8).name, "github");
    // The build sets no addresses by default: each link item is disabled rather than opening nothing.
    for (auto type : {URLType::docs, URLType::website, URLType::twitter, URLType::github, URLType::discord}) {
        const auto address = MenuService::url(type);
        for (const auto& item : help.items) {
            if (item.representedObject == RepresentedObject(type)) {
                EXPECT_EQ(item.isEnabled, address.has_value());
            }
        }
        if (address) {
            EXPECT_TRUE(address->scheme() == "https" || address->scheme() == "http");
        }
    }
}

TEST_F(MenuServiceTest, EachHelpLinkHasAnAddressOfItsOwn)
{
    // As a build configured with four addresses, one of them no web address, and none for Github.
    const std::map<URLType, QString> addresses{
        {URLType::docs, "https://docs.example.org/guide"},
        {URLType::website, "https://example.org"},
        {URLType::twitter, "https://twitter.com/solvandra"},
        {URLType::discord, "file:///etc/passwd"},
    };
    // Replaces the address source for the whole process. The lambda returns an empty string for a
    // type it lacks, and url must read that as no address.
    WebAddresses::useAddresses([&](URLType type) { return addresses.contains(type) ? addresses.at(type) : QString(); });
    Menu help;
    service.makeHelpMenu(help);
    // Dereferences the first item whose represented object is that type; each of the five types
    // appears once among the Help rows.
    const auto item = [&](URLType type) {
        return *std::find_if(help.items.begin(), help.items.end(),
                             [&](const MenuItem& i) { return i.representedObject == RepresentedObject(type); });
    };
    EXPECT_EQ(MenuService::url(URLType::docs), QUrl("https://docs.example.org/guide"));
    EXPECT_EQ(MenuService::url(URLType::website), QUrl("https://example.org"));
    EXPECT_EQ(MenuService::url(URLType::twitter), QUrl("https://twitter.com/solvandra"));
    // A configured address whose scheme is not http or https gives nullopt, just as a missing one
    // does, and its item is disabled.
    EXPECT_EQ(MenuService::url(URLType::discord), std::nullopt);
    EXPECT_EQ(MenuService::url(URLType::github), std::nullopt);
    for (auto type : {URLType::docs, URLType::website, URLType::twitter})
        EXPECT_TRUE(item(type).isEnabled);
    for (auto type : {URLType::discord, URLType::github})
        EXPECT_FALSE(item(type).isEnabled);
    // Restores the default address source for later tests; EXPECT failures above do not return
    // early, so this line still runs.
    WebAddresses::useAddresses(std::nullopt);
}

TEST_F(MenuServiceTest, TheStatusItemMenuDiffersFromTheToolMenu)
{
    // The status item builds its own menu. After the tool rows come two window commands,
    // Preferences carrying WindowActionType::preferences, and a Quit with no key.
    const auto statusItem = service.makeStatusItem();
    expectRows(statusItem->menu(),
               concat(toolRows(cmd),
                      {separator,
                       {"Tool Palette", "toggleToolBox", "t", cmd, WindowActionType::palette},
                       {"Shortcut Viewer", "toggleShortcutViewer", "u", cmd, WindowActionType::shortcutViewer},
                       {"Preferences", "openPreferences", ",", cmd, WindowActionType::preferences},
                       separator,
                       {"Quit", "terminate:", "", 0, {}}}));
    EXPECT_EQ(statusItem->toolTip(), "Solvandra");
    EXPECT_EQ(statusItem->behavior(), 2);
}

TEST_F(MenuServiceTest, ToolKeysFollowTheKeyboardLayoutAndKeysWithoutLabelAreLeftOut)
{
    // An AZERTY-like layout: the digit row shows symbols; key 22 (the 6 key) produces nothing.
    Keyboard::useLayoutProvider(std::make_shared<test::TableKeyLayout>(
        std::map<std::uint16_t, QString>{{18, "&"}, {19, "\u00e9"}, {20, "\""}, {21, "'"}, {23, "("}}));
    // makeToolMenu reads each digit key's label from the layout provider installed above. Item 5,
    // Crosshair, whose key has no label, therefore ends up with an empty key equivalent.
    Menu tools;
    service.makeToolMenu(tools);
    EXPECT_EQ(tools.items[0].keyEquivalent, "&");
    EXPECT_EQ(tools.items[1].keyEquivalent, "\u00e9");
    EXPECT_EQ(tools.items[4].keyEquivalent, "(");
    EXPECT_TRUE(tools.items[5].keyEquivalent.isEmpty());
}

// The items' images are made when a menu first shows them, as they were drawn at once before:
// the bundle's artwork in the text colour of the moment the menu was made, none for a missing one.
TEST_F(MenuServiceTest, ItemImagesAreTheBundleArtworkInTheTextColourOfTheirMaking)
{
    // The text colour is changed only while the main menu is made, then restored, so a match below
    // shows the images take the colour at the time of making, not of showing.
    QPalette palette = QApplication::palette();
    const QPalette original = palette;
    const QColor text(200, 30, 40);
    palette.setColor(QPalette::Text, text);
    QApplication::setPalette(palette);
    service.installMainMenu();
    QApplication::setPalette(original);

    // Help is the fifth top-level action.
    QMenu* helpMenu = service.mainQMenu()->actions()[4]->menu();
    ASSERT_TRUE(helpMenu);
    const auto named = [&](const QString& title) -> QAction* {
        for (QAction* action : helpMenu->actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    };
    QAction* tour = named("Welcome Tour");
    ASSERT_TRUE(tour);
    const QIcon icon = tour->icon();
    ASSERT_FALSE(icon.isNull());
    // The expected image is the bundle's status-item artwork in the same text colour at scale 2.
    QImage expected = Icons::templateImage("status-item", text, 2);
    ASSERT_FALSE(expected.isNull());
    // The icon is asked for at half the image's pixel size with device ratio 2. For example, a 32
    // by 32 image gives a 16 by 16 point request, which yields 32 by 32 pixels, so the two compare
    // pixel for pixel.
    const QSize points = (QSizeF(expected.size()) / 2).toSize();
    // Both images are converted to one format so that pixel values compare directly.
    const QImage shown = icon.pixmap(points, 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), expected.size());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << x << ", " << y;
    }
    // Items whose artwork the bundle lacks get a null icon, not an empty or placeholder one.
    for (const QString& missing : {QStringLiteral("Chat on Discord"), QStringLiteral("Report Issue on Github")}) {
        ASSERT_TRUE(named(missing)) << missing.toStdString();
        EXPECT_TRUE(named(missing)->icon().isNull()) << missing.toStdString();
    }
}

TEST_F(MenuServiceTest, RenderedMenuValidatesOnShowAndSkipsDisabledCommands)
{
    RecordingResponder responder;
    service.setResponder(&responder);
    service.installMainMenu();
    QMenu* main = service.mainQMenu();
    ASSERT_TRUE(main);
    ASSERT_EQ(main->actions().size(), 5);
    QMenu* toolMenu = main->actions()[2]->menu();
    ASSERT_TRUE(toolMenu);
    QAction* lens = toolMenu->actions()[0];
    // Command in the model becomes Qt's Ctrl and option becomes Alt. ApplicationShortcut lets the
    // key fire while any window of the application is active.
    EXPECT_EQ(lens->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    EXPECT_EQ(lens->shortcutContext(), Qt::ApplicationShortcut);
    // Index 10 is Cycle Mode in the Tool menu's order.
    QAction* cycleMode = toolMenu->actions()[10];
    EXPECT_EQ(cycleMode->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));

    QMenu* helpMenu = main->actions()[4]->menu();
    ASSERT_TRUE(helpMenu);
    EXPECT_FALSE(helpMenu->actions()[0]->icon().isNull()); // the bundle's "status-item"

    // Emitting aboutToShow runs validation as opening the menu would; the responder's changes
    // reach the actions only then.
    Q_EMIT toolMenu->aboutToShow();
    EXPECT_EQ(lens->text(), "Lens \u29BF");
    EXPECT_TRUE(lens->isChecked());
    // A tool that is not marked shows no empty box beside it, nor does a window command.
    EXPECT_FALSE(toolMenu->actions()[1]->isCheckable());
    QMenu* windowMenu = main->actions()[3]->menu();
    ASSERT_TRUE(windowMenu);
    const auto actions = windowMenu->actions();
    const auto close =
        std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->text() == "Close Window"; });
    ASSERT_NE(close, actions.end());
    EXPECT_FALSE((*close)->isCheckable());

    // Index 7 is Reset Active Tool.
    QAction* reset = toolMenu->actions()[7];
    responder.resetEnabled = false;
    // A second show validates again and picks up resetEnabled being false.
    Q_EMIT toolMenu->aboutToShow();
    EXPECT_FALSE(reset->isEnabled());
    // Triggering the disabled action reaches no responder.
    reset->trigger();
    EXPECT_TRUE(responder.performed.empty());
    // Once the menu closes, the key works again as soon as the command is enabled.
    Q_EMIT toolMenu->aboutToHide();
    responder.resetEnabled = true;
    // After the hide, this trigger performs the command with the responder now allowing it.
    reset->trigger();
    EXPECT_EQ(responder.performed, (std::vector<std::string>{"resetTool"}));
}

TEST_F(MenuServiceTest, KeyEquivalentsWorkInAnyWindowOfTheApplication)
{
    RecordingResponder responder;
    service.setResponder(&responder);
    service.installMainMenu();
    // A window that records the keys it receives, showing whether a shortcut consumed them first.
    struct Window : QWidget {
        void keyPressEvent(QKeyEvent* event) override { pressed.push_back(event->key()); }
        std::vector<int> pressed;
    } window; // shown after the menu was installed, like a tool window
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    // runUntil keeps the event loop turning until the window is active, because application
    // shortcuts act within the active window.
    ASSERT_TRUE(test::runUntil([&] { return QApplication::activeWindow() == &window; }));

    // This goes through Qt's window-system entry, so the shortcut map is consulted, unlike a
    // QKeyEvent sent straight to the widget. Ctrl+T is Tool Palette and Ctrl+Alt+E is Cycle Mode.
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier, "t", false, 1);
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, "e",
                      false, 1);
    EXPECT_EQ(responder.performed, (std::vector<std::string>{"toggleToolBox", "cycleMode"}));
    EXPECT_TRUE(window.pressed.empty());

    // Without a responder the keys are off and reach the window.
    service.setResponder(nullptr);
    // The same Ctrl+T now falls through to the window's keyPressEvent.
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier, "t", false, 1);
    EXPECT_EQ(window.pressed, std::vector<int>{Qt::Key_T});
}

TEST(MenuService, TheActiveToolMarkerIsDrawnWithARealGlyph)
{
    // The marker " ⦿" (U+29BF) after the active tool's title, laid out in the menus' font the way
    // the menu draws it: the font that draws it must have the glyph, or it shows as an empty box.
    QMenu menu;
    const QString marker = QString::fromUtf8("\u29BF");
    // Lays out the title with the marker in the menu's font, so font fallback chooses the font
    // that would draw it.
    QTextLayout layout("Lens " + marker, menu.font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = false;
    // glyphRuns(5, 1) takes the single character after "Lens "; any run whose raw font supports
    // U+29BF passes.
    for (const QGlyphRun& run : layout.glyphRuns(5, 1))
        drawn = drawn || run.rawFont().supportsCharacter(0x29BF);
    EXPECT_TRUE(drawn) << "no installed font has U+29BF (scripts/install-deps installs one)";
}
