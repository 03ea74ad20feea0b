#include "app/MenuService.h"

#include "SolvandraTool/ToolMetadata.h"
#include "common/Icons.h"
#include "keyboard/Keyboard.h"
#include "platform/AppActivation.h"
#include "platform/Bundle.h"
#include "platform/PlatformLoader.h"

#include <BuildInfo.h>

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QIconEngine>
#include <QPalette>
#include <QPixmap>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <iostream>
#include <optional>

namespace solvandra {

namespace {

MenuItem item(QString title, MenuAction action, QString key = {}, ModifierFlags modifiers = modifier::command,
              RepresentedObject object = {})
{
    MenuItem made;
    made.title = std::move(title);
    made.action = action;
    made.keyEquivalent = std::move(key);
    made.modifierMask = modifiers;
    made.representedObject = object;
    return made;
}

MenuItem submenuItem(const QString& title, Menu submenu)
{
    MenuItem made;
    made.title = title;
    submenu.title = title;
    made.submenu = std::make_shared<Menu>(std::move(submenu));
    return made;
}

MenuItem withImage(MenuItem made, QString name, MenuImage::Source source, double side)
{
    made.image = MenuImage{std::move(name), source, Size{side, side}};
    return made;
}

// Command = Ctrl, option = Alt, control = Meta, shift = Shift, as everywhere in the application.
Qt::KeyboardModifiers qtModifiers(ModifierFlags flags)
{
    Qt::KeyboardModifiers result;
    if (flags & modifier::command)
        result |= Qt::ControlModifier;
    if (flags & modifier::option)
        result |= Qt::AltModifier;
    if (flags & modifier::control)
        result |= Qt::MetaModifier;
    if (flags & modifier::shift)
        result |= Qt::ShiftModifier;
    return result;
}

QKeySequence keySequence(const MenuItem& item)
{
    if (item.keyEquivalent.isEmpty())
        return {};
    const QString key = item.keyEquivalent.toUpper();
    if (key.size() == 1 && key[0].unicode() < 0x80) {
        // Qt's codes for printable ASCII keys are the upper-case characters themselves.
        return QKeySequence(QKeyCombination(qtModifiers(item.modifierMask), Qt::Key(key[0].unicode())));
    }
    const QKeySequence parsed = QKeySequence::fromString(key, QKeySequence::PortableText);
    if (parsed.isEmpty())
        return QKeySequence(QKeyCombination(qtModifiers(item.modifierMask), Qt::Key(key[0].unicode())));
    return QKeySequence(QKeyCombination(qtModifiers(item.modifierMask), parsed[0].key()));
}

// A bundle image as a template: its shape in one colour, drawn for screens of up to two device
// pixels per point.
QIcon templateIcon(const QString& name, const QColor& color, QSizeF size = {})
{
    QImage drawn = Icons::templateImage(name, color, 2, size);
    if (drawn.isNull())
        return {};
    drawn.setDevicePixelRatio(2);
    return QIcon(QPixmap::fromImage(drawn));
}

// An icon made when something first asks for it: most menus are never opened in a session, and
// looking up theme icons and drawing every item's image at launch delayed the first window.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("deferred"); }
    QIconEngine* clone() const override
    {
        auto* copy = new DeferredIconEngine(make_);
        copy->icon_ = icon_;
        return copy;
    }

private:
    QIcon& icon()
    {
        if (!icon_)
            icon_ = make_();
        return *icon_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> icon_;
};

// The item's image as it would be now, made when first shown.
QIcon deferredIcon(const MenuImage& image)
{
    if (image.source == MenuImage::Source::system)
        return QIcon(new DeferredIconEngine([name = image.name] { return QIcon::fromTheme(name); }));
    // The colour of the moment the item was made, as when it was drawn at once.
    const QColor color = QApplication::palette().color(QPalette::Text);
    const QSizeF size = image.size.width > 0 ? QSizeF(image.size.width, image.size.height) : QSizeF();
    return QIcon(new DeferredIconEngine([name = image.name, color, size] { return templateIcon(name, color, size); }));
}

bool mayHaveCheckMark(const MenuItem& item)
{
    return std::holds_alternative<ToolType>(item.representedObject)
        || std::holds_alternative<WindowActionType>(item.representedObject);
}

void applyState(QAction* action, const MenuItem& base, const MenuItem& state)
{
    action->setText(state.title);
    action->setEnabled(base.isEnabled && state.isEnabled);
    // Only a mark that is on is drawn: styles draw an empty box beside any other checkable item,
    // which makes a plain command such as "Close Window" look like a switch.
    action->setCheckable(mayHaveCheckMark(base) && state.isChecked);
    action->setChecked(state.isChecked);
}

// Renders a menu model. With application-wide keys, the key equivalents work while any window
// that carries the menu's action is active; otherwise they are only shown. A menu that is used
// from outside the application (the status item's) activates it: its items bring the hidden
// windows back before they act.
void render(const MenuService& service, const Menu& menu, QMenu* target, Qt::ShortcutContext keyContext,
            bool activates = false)
{
    target->setTitle(menu.title);
    for (const auto& entry : menu.items) {
        if (entry.isSeparator) {
            target->addSeparator();
            continue;
        }
        if (entry.submenu) {
            auto* submenu = target->addMenu(entry.title);
            render(service, *entry.submenu, submenu, keyContext, activates);
            continue;
        }
        auto* action = target->addAction(entry.title);
        action->setShortcut(keySequence(entry));
        action->setShortcutContext(keyContext);
        if (entry.image)
            action->setIcon(deferredIcon(*entry.image));
        applyState(action, entry, entry);
        QObject::connect(action, &QAction::triggered, action, [&service, entry, action, activates] {
            if (activates)
                AppActivation::unhide();
            // A checkable action flips itself on a click; the responder decides the mark.
            applyState(action, entry, service.validated(entry));
            service.send(entry);
        });
        QObject::connect(target, &QMenu::aboutToShow, action,
                         [&service, entry, action] { applyState(action, entry, service.validated(entry)); });
        // A disabled action ignores its key: between showings the keys stay live, and send()
        // validates each command as it comes.
        QObject::connect(target, &QMenu::aboutToHide, action, [entry, action] { action->setEnabled(entry.isEnabled); });
    }
}

// Gives a top-level window the menu's keys.
void carryMenu(QWidget* widget, QMenu* menu)
{
    if (widget && menu && widget->isWindow() && !qobject_cast<QMenu*>(widget)
        && !widget->actions().contains(menu->menuAction()))
        widget->addAction(menu->menuAction());
}

// The platform's copy goes to the focused control, or the nearest of its parents that can copy.
void copyInFocus()
{
    for (QObject* target = QApplication::focusWidget(); target; target = target->parent()) {
        if (target->metaObject()->indexOfMethod("copy()") >= 0) {
            QMetaObject::invokeMethod(target, "copy");
            return;
        }
    }
}

} // namespace

// MARK: - Status item

StatusItem::StatusItem(Menu menu) : menu_(std::move(menu)), toolTip_(MenuService::appName())
{
    imagePath_ = Bundle::main().path("status-item", "svg").value_or(QString());
    qmenu_ = std::make_unique<QMenu>();
    render(MenuService::shared(), menu_, qmenu_.get(), Qt::WidgetShortcut, true);
    // Where a tray may start later (at login, after a panel restart) a shown tray icon docks into
    // it then, and leaves when that tray goes; so the icon is shown even while there is no tray.
    // Elsewhere a missing tray never comes.
    const bool trayMayStartLater = solvandra::trayMayStartLater();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        static bool told = false;
        if (!std::exchange(told, true))
            std::cout << (trayMayStartLater
                              ? "No system tray on this desktop yet: the status item shows when one starts"
                              : "No system tray on this desktop: the status item is not shown")
                      << std::endl;
        if (!trayMayStartLater)
            return;
    }
    tray_ = std::make_unique<QSystemTrayIcon>();
    // A template image: its shape in the panel's text colour, as the desktop draws its own icons.
    tray_->setIcon(templateIcon("status-item", QApplication::palette().color(QPalette::WindowText)));
    tray_->setToolTip(toolTip_);
    tray_->setContextMenu(qmenu_.get());
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, tray_.get(),
                     [this](QSystemTrayIcon::ActivationReason) { activated(); });
    tray_->show();
}

StatusItem::~StatusItem() = default;

void StatusItem::activated()
{
    // Reaching the application through its status item activates it: hidden windows come back.
    AppActivation::unhide();
    // A click opens the menu whichever button it was. Qt opens it itself on the secondary button,
    // but a window shown again closes every open menu, so it may have to open once more.
    if (!qmenu_->isVisible())
        qmenu_->popup(QCursor::pos());
}

bool StatusItem::isShown() const
{
    // The icon stays "visible" while no tray holds it.
    return tray_ && tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

// MARK: - Menu service

MenuService& MenuService::shared()
{
    static MenuService* service = new MenuService(); // used until the process ends, never freed
    return *service;
}

MenuService::MenuService() = default;
MenuService::~MenuService() = default;

QString MenuService::appName()
{
    const QString name = Bundle::main().info("CFBundleName");
    return name.isEmpty() ? QString::fromUtf8(buildinfo::bundleName) : name;
}

void MenuService::installMainMenu()
{
    Menu appMenu;
    makeAppMenu(appMenu);
    Menu editMenu;
    editMenu.items.push_back(item("Copy", MenuAction::copy, "c"));
    Menu toolMenu;
    makeToolMenu(toolMenu);
    Menu windowMenu;
    makeWindowMenu(windowMenu);
    Menu helpMenu;
    makeHelpMenu(helpMenu);

    Menu main;
    main.items.push_back(submenuItem(appName(), std::move(appMenu)));
    main.items.push_back(submenuItem("Edit", std::move(editMenu)));
    main.items.push_back(submenuItem("Tool", std::move(toolMenu)));
    main.items.push_back(submenuItem("Window", std::move(windowMenu)));
    main.items.push_back(submenuItem("Help", std::move(helpMenu)));
    mainMenu_ = std::move(main);

    qmenu_ = std::make_unique<QMenu>();
    render(*this, mainMenu_, qmenu_.get(), Qt::ApplicationShortcut);
    // Application-wide keys need a visible window that carries them: every top-level window of
    // ours gets the menu's action as it is shown.
    if (!showWatcher_) {
        struct ShowWatcher : QObject {
            explicit ShowWatcher(const MenuService& service) : service(service) {}
            bool eventFilter(QObject* object, QEvent* event) override
            {
                if (event->type() == QEvent::Show && service.responder())
                    carryMenu(qobject_cast<QWidget*>(object), service.mainQMenu());
                return false;
            }
            const MenuService& service;
        };
        showWatcher_ = std::make_unique<ShowWatcher>(*this);
        qApp->installEventFilter(showWatcher_.get());
    }
    updateKeys();
}

void MenuService::updateKeys()
{
    if (!qmenu_)
        return;
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (responder_)
            carryMenu(widget, qmenu_.get());
        else
            widget->removeAction(qmenu_->menuAction());
    }
}

void MenuService::makeAppMenu(Menu& menu) const
{
    const QString name = appName();
    menu.items.push_back(item("About " + name, MenuAction::aboutApp));
    menu.items.push_back(item("Preferences", MenuAction::openPreferences, ","));
    menu.items.push_back(item("Check for Updates...", MenuAction::checkForUpdates, "/"));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(item("Hide " + name, MenuAction::hide, "h"));
    menu.items.push_back(item("Quit " + name, MenuAction::terminate, "q"));
}

MenuItem MenuService::toolItem(ToolType type, bool withShortcutModifiers) const
{
    const auto& metadata = ToolMetadata::of(type);
    QString key;
    if (metadata.shortcut.keyCode)
        key = Keyboard::displayName(*metadata.shortcut.keyCode).value_or(QString());
    // A key that types nothing shows as U+0000: no key to press.
    if (key.size() == 1 && key[0].category() == QChar::Other_Control)
        key.clear();
    const ModifierFlags modifiers = withShortcutModifiers ? metadata.shortcut.modifiers : modifier::command;
    return item(metadata.title, MenuAction::openTool, key, modifiers, type);
}

void MenuService::makeToolMenu(Menu& menu) const
{
    for (auto type : allCases<ToolType>())
        menu.items.push_back(toolItem(type, true));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(item("Reset Active Tool", MenuAction::resetTool, "r", modifier::option | modifier::command,
                              ToolActionType::resetActiveTool));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(item("Cycle Color Theme", MenuAction::cycleColorTheme, "e"));
    menu.items.push_back(item("Cycle Mode", MenuAction::cycleMode, "e", modifier::option | modifier::command));
}

void MenuService::makeWindowMenu(Menu& menu) const
{
    menu.items.push_back(
        item("Close Window", MenuAction::closeActiveWindow, "w", modifier::command, WindowActionType::close));
    menu.items.push_back(
        item("Tool Palette", MenuAction::toggleToolBox, "t", modifier::command, WindowActionType::palette));
    menu.items.push_back(item("Shortcut Viewer", MenuAction::toggleShortcutViewer, "u", modifier::command,
                              WindowActionType::shortcutViewer));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(item("Take Screenshot", MenuAction::screenshotActiveWindow, "s", modifier::command,
                              ToolActionType::takeScreenshot));
}

void MenuService::makeHelpMenu(Menu& menu) const
{
    using Source = MenuImage::Source;
    const auto link = [](QString title, URLType type) {
        MenuItem made = item(std::move(title), MenuAction::launchUrl, {}, modifier::command, type);
        made.isEnabled = url(type).has_value();
        return made;
    };
    menu.items.push_back(withImage(item("Welcome Tour", MenuAction::launchTour), "status-item", Source::bundle, 0));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(withImage(link("Online Documentation", URLType::docs), "user-bookmarks", Source::system, 24));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(withImage(link("Website", URLType::website), "internet-web-browser", Source::system, 16));
    menu.items.push_back(withImage(link("Twitter", URLType::twitter), "twitter", Source::bundle, 16));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(withImage(link("Chat on Discord", URLType::discord), "discord", Source::bundle, 16));
    menu.items.push_back(withImage(link("Report Issue on Github", URLType::github), "github", Source::bundle, 16));
}

std::unique_ptr<StatusItem> MenuService::makeStatusItem() const
{
    Menu menu;
    for (auto type : allCases<ToolType>())
        menu.items.push_back(toolItem(type, false));
    menu.items.push_back(MenuItem::separator());
    // Ticked while their windows are open, as the tools are.
    menu.items.push_back(
        item("Tool Palette", MenuAction::toggleToolBox, "t", modifier::command, WindowActionType::palette));
    menu.items.push_back(item("Shortcut Viewer", MenuAction::toggleShortcutViewer, "u", modifier::command,
                              WindowActionType::shortcutViewer));
    menu.items.push_back(
        item("Preferences", MenuAction::openPreferences, ",", modifier::command, WindowActionType::preferences));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(item("Quit", MenuAction::terminate));
    return std::make_unique<StatusItem>(std::move(menu));
}

std::optional<QUrl> MenuService::url(URLType type) { return WebAddresses::url(type); }

void MenuService::setResponder(MenuResponder* responder)
{
    responder_ = responder;
    updateKeys();
}

MenuItem MenuService::validated(const MenuItem& item) const
{
    MenuItem state = item;
    if (responder_)
        responder_->validate(state);
    return state;
}

void MenuService::send(const MenuItem& item) const
{
    const MenuItem state = validated(item);
    if (!state.isEnabled || !item.isEnabled)
        return;
    if (responder_ && responder_->perform(item))
        return;
    switch (item.action) {
    case MenuAction::copy:
        copyInFocus();
        break;
    case MenuAction::hide:
        AppActivation::hide();
        break;
    case MenuAction::terminate:
        // exit(), not quit(): quit() closes every window first, and the palette would then be
        // saved as closed.
        QCoreApplication::exit(0);
        break;
    default:
        break;
    }
}

} // namespace solvandra
