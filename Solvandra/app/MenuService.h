#pragma once

#include "SolvandraTool/ToolType.h"
#include "platform/KeyEvent.h"
#include "base/Geometry.h"
#include "base/RawValue.h"
#include "services/WebAddresses.h"

#include <QString>
#include <QUrl>

#include <functional>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class QMenu;
class QObject;
class QSystemTrayIcon;

namespace solvandra {

// Tool commands whose enabled state depends on the toolbox.
enum class ToolActionType { resetActiveTool, takeScreenshot };
// Window commands whose check mark or enabled state depends on the toolbox and the key window.
enum class WindowActionType { close, palette, shortcutViewer, preferences };

// What a menu item stands for; the responder's actions and validation read it.
using RepresentedObject = std::variant<std::monostate, ToolType, ToolActionType, WindowActionType, URLType>;

// The command a menu item sends. The raw values are the command names the items are known by.
enum class MenuAction {
    none,
    copy,
    aboutApp,
    openPreferences,
    checkForUpdates,
    hide,
    terminate,
    openTool,
    resetTool,
    cycleColorTheme,
    cycleMode,
    closeActiveWindow,
    toggleToolBox,
    toggleShortcutViewer,
    screenshotActiveWindow,
    launchTour,
    launchUrl,
};

template <> struct RawValues<MenuAction> {
    static constexpr std::array<std::pair<MenuAction, std::string_view>, 17> table{{
        {MenuAction::none, ""},
        {MenuAction::copy, "copy:"},
        {MenuAction::aboutApp, "aboutApp"},
        {MenuAction::openPreferences, "openPreferences"},
        {MenuAction::checkForUpdates, "checkForUpdates"},
        {MenuAction::hide, "hide:"},
        {MenuAction::terminate, "terminate:"},
        {MenuAction::openTool, "openTool:"},
        {MenuAction::resetTool, "resetTool"},
        {MenuAction::cycleColorTheme, "cycleColorTheme"},
        {MenuAction::cycleMode, "cycleMode"},
        {MenuAction::closeActiveWindow, "closeActiveWindow:"},
        {MenuAction::toggleToolBox, "toggleToolBox"},
        {MenuAction::toggleShortcutViewer, "toggleShortcutViewer"},
        {MenuAction::screenshotActiveWindow, "screenshotActiveWindow"},
        {MenuAction::launchTour, "launchTour"},
        {MenuAction::launchUrl, "launchUrl:"},
    }};
};

// An item's picture: a bundle image, or an icon of the desktop's icon theme.
struct MenuImage {
    enum class Source { bundle, system };
    QString name;
    Source source = Source::bundle;
    Size size; // zero: the image's own size

    bool operator==(const MenuImage&) const = default;
};

struct Menu;

struct MenuItem {
    QString title;
    MenuAction action = MenuAction::none;
    // The key's label ("c", ",", "1"); empty for none.
    QString keyEquivalent;
    ModifierFlags modifierMask = modifier::command;
    RepresentedObject representedObject;
    std::optional<MenuImage> image;
    bool isSeparator = false;
    std::shared_ptr<Menu> submenu;
    // Validation state: the responder sets these before the item is shown or performed.
    bool isEnabled = true;
    bool isChecked = false;

    static MenuItem separator()
    {
        MenuItem item;
        item.isSeparator = true;
        return item;
    }
};

struct Menu {
    QString title;
    std::vector<MenuItem> items;
};

// Carries out and validates the menu commands (the application delegate).
class MenuResponder {
public:
    virtual ~MenuResponder() = default;
    // Adjusts the item's enabled state, check mark and title for the current state.
    virtual void validate(MenuItem& item) = 0;
    // Runs the item's command; answers false when the responder does not handle it, so the
    // application's own handling of copy, hide and quit takes over.
    virtual bool perform(const MenuItem& item) = 0;
};

// The system status-bar item: a tray icon with its menu where the desktop has a tray, docking
// into a tray that starts later and leaving with one that goes. Destroying it removes it.
class StatusItem {
public:
    // The user may take the item away (the platform's removal-allowed behaviour).
    static constexpr int removalAllowed = 2;

    explicit StatusItem(Menu menu);
    ~StatusItem();
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    const Menu& menu() const { return menu_; }
    // The bundle image "status-item", empty when the bundle has none.
    const QString& imagePath() const { return imagePath_; }
    const QString& toolTip() const { return toolTip_; }
    int behavior() const { return removalAllowed; }
    // Whether the item is on screen: false while the desktop has no tray.
    bool isShown() const;
    // The user clicked the item with either button: the application comes forward and the menu
    // opens.
    void activated();

private:
    Menu menu_;
    QString imagePath_;
    QString toolTip_;
    std::unique_ptr<QMenu> qmenu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};

// Builds the main menu (application, Edit, Tool, Window and Help), the status item and its menu,
// and the Dock menu, and maps the help links to their addresses. A windowless X11 application
// has no menu bar: the main menu is shown as the context menu of the palette, and its key
// equivalents work while any of the application's windows is active.
class MenuService {
public:
    static MenuService& shared();

    MenuService();
    ~MenuService();
    MenuService(const MenuService&) = delete;
    MenuService& operator=(const MenuService&) = delete;

    // Builds the main menu and renders it; its key equivalents are live from now on.
    void installMainMenu();
    // The main menu model: empty until installMainMenu().
    const Menu& mainMenu() const { return mainMenu_; }
    // The rendered main menu (for the palette's context menu); none before installMainMenu().
    QMenu* mainQMenu() const { return qmenu_.get(); }

    void makeAppMenu(Menu& menu) const;
    void makeToolMenu(Menu& menu) const;
    void makeWindowMenu(Menu& menu) const;
    void makeHelpMenu(Menu& menu) const;
    std::unique_ptr<StatusItem> makeStatusItem() const;

    // The address of a help link (see WebAddresses); without one the item is disabled.
    static std::optional<QUrl> url(URLType type);

    // The object the items send their commands to. Without one the main menu's keys are off and
    // only its copy, hide and quit items work.
    void setResponder(MenuResponder* responder);
    MenuResponder* responder() const { return responder_; }

    // Validates an item and, when it is enabled, sends it to the responder; the fallback
    // handles the application's own commands. The rendered menus call this.
    void send(const MenuItem& item) const;
    // The item as the responder sees it right now (enabled, check mark, title).
    MenuItem validated(const MenuItem& item) const;

    // The title of the application's name in the menus.
    static QString appName();

private:
    MenuItem toolItem(ToolType type, bool withShortcutModifiers) const;
    // The windows carry the main menu's keys while there is a responder.
    void updateKeys();

    Menu mainMenu_;
    // Destroyed before the watcher, which reads it.
    std::unique_ptr<QObject> showWatcher_;
    std::unique_ptr<QMenu> qmenu_;
    MenuResponder* responder_ = nullptr;
};

} // namespace solvandra
