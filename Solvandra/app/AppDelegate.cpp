#include "app/AppDelegate.h"

#include "app/ActivationPolicy.h"
#include "common/ColorScheme.h"
#include "common/FloatingWindow.h"
#include "common/Notifier.h"
#include "common/PreferencesStore.h"
#include "app/ToolBox.h"
#include "SolvandraTool/ToolMetadata.h"
#include "common/EnumCycling.h"
#include "common/Theme.h"
#include "app/KeyboardMonitor.h"
#include "platform/Alert.h"
#include "platform/AppActivation.h"
#include "base/MainQueue.h"
#include "platform/ScreenCoordinates.h"
#include "platform/SoftwareUpdater.h"
#include "base/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/WindowSystem.h"
#include "services/AppInfo.h"
#include "services/ScreenCapturePermission.h"
#include "services/ScreenService.h"
#include "services/PasteboardCopy.h"
#include "tools/frame/ScreenRecorder.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace solvandra {

namespace {

AppDelegate*& installed()
{
    static AppDelegate* delegate = nullptr;
    return delegate;
}

// The windows bottom to top as the server stacks them; where it cannot tell, popups above the
// other windows, as popups always open on top.
std::vector<QWidget*> inStackingOrder(std::vector<QWidget*> windows)
{
    if (auto order = windowsystem::stackingOrder(windows)) {
        // Windows the server does not know stay on top, in their order.
        for (QWidget* window : windows) {
            if (std::find(order->begin(), order->end(), window) == order->end())
                order->push_back(window);
        }
        windows = std::move(*order);
    } else {
        std::stable_partition(windows.begin(), windows.end(),
                              [](QWidget* window) { return window->windowType() != Qt::Popup; });
    }
    return windows;
}

// One image of the given windows as they lie on the desktop, composed in their stacking order, at
// the finest pixel density among them; empty when nothing could be drawn.
QImage imageOfWindows(const std::vector<QWidget*>& unordered)
{
    const std::vector<QWidget*> windows = inStackingOrder(unordered);
    QRect bounds;
    double scale = 1;
    for (auto* window : windows) {
        bounds = bounds.united(window->frameGeometry());
        scale = std::max(scale, window->devicePixelRatioF());
    }
    if (bounds.isEmpty())
        return {};
    QImage image((QSizeF(bounds.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (auto* window : windows) {
        const QPixmap pixels = window->grab();
        painter.drawPixmap(QRectF(window->geometry().topLeft() - bounds.topLeft(), QSizeF(window->size())), pixels,
                           QRectF(pixels.rect()));
    }
    return image;
}

} // namespace

AppDelegate* AppDelegate::current() { return installed(); }

AppDelegate::AppDelegate() : AppDelegate(ToolBox::shared()) {}

AppDelegate::AppDelegate(ToolBox& toolBox)
    : screenCapturePermission([] { return ScreenCapturePermission::isGranted(); }), toolBox_(toolBox)
{
    installed() = this;
}

AppDelegate::~AppDelegate()
{
    UserDefaults::standard().setFailureHandler({});
    // The preference effects are this delegate's; they end with it.
    if (preferences_)
        preferences_->subscriptions.clear();
    if (MenuService::shared().responder() == this)
        MenuService::shared().setResponder(nullptr);
    if (installed() == this)
        installed() = nullptr;
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &quitReceiver_, [this] { applicationWillTerminate(); });
    startApplication();
}

void AppDelegate::applicationWillTerminate()
{
    if (saved_)
        return;
    saved_ = true;
    // A recording still running ends normally, so its movie is written whole before the quit.
    if (ScreenRecorder::shared().isRecording)
        ScreenRecorder::shared().finish(std::nullopt);
    saveState();
}

void AppDelegate::applicationShouldHandleReopen()
{
    AppActivation::unhide();
    auto& store = toolBox_.store;
    if (!store.isPaletteOpen.get())
        store.isPaletteOpen = true; // the toolbox shows it on the next pass, key and in front
    else if (auto* palette = dynamic_cast<FloatingWindow*>(toolBox_.paletteWindow()))
        palette->makeKeyAndOrderFront();
    AppActivation::shared().activate();
}

void AppDelegate::startApplication()
{
    // The alerts and panels from here on are drawn in the theme's mode, dark included.
    dialogColors_ = dialogsFollowTheme(Theme::shared());
    auto& menus = MenuService::shared();
    menus.setResponder(this);
    menus.installMainMenu();

    watchSettingsFile();

    auto& preferences = PreferencesStore::shared();
    preferences.load();
    setupPreferenceSubscriptions(preferences);
    // From here on, turning notifications on is confirmed with a notice.
    preferences.isFirstTime = false;

    toolBox_.start();
    KeyboardMonitor::start([this] { closeActiveWindow(); });
    KeyboardMonitor::registerGlobalHotkeys(toolBox_.store, [this](ToolType type) {
        // The tool's first window, which its opening made key, takes the keyboard again.
        const auto windows = toolBox_.windows(type);
        if (!windows.empty() && windows.front())
            windows.front()->makeKeyAndOrderFront();
        AppActivation::shared().activate();
    });
    subscribeToStore();
    std::weak_ptr<int> alive = lifetime_;
    // Making the status item asks the session bus whether a tray watcher runs, tens of
    // milliseconds (more where no bus runs yet): that waits until the windows the launch restores
    // are on their way to the screen, after their first pass.
    mainqueue::async([this, alive] {
        if (alive.lock())
            makeStatusItemAfterLaunch();
    });

    const bool newVersion = toolBox_.store.previousVersion != AppInfo::version();
    if (screenCapturePermission()) {
        if (newVersion)
            toolBox_.openTour();
        return;
    }
    // The alert runs from the event loop, not before it: a quit asked for while a modal alert
    // waits (SIGTERM at log-out) ends every running loop, and one not running yet would miss it.
    // The tour follows the alert, as it does when the alert blocks.
    mainqueue::async([this, alive, newVersion] {
        if (!alive.lock())
            return;
        showScreenRecordingAlert();
        if (newVersion)
            toolBox_.openTour();
    });
}

void AppDelegate::watchSettingsFile()
{
    std::weak_ptr<int> alive = lifetime_;
    auto& defaults = UserDefaults::standard();
    // Reported once per run. Not while quitting: the application is going, and the line on
    // standard error says what was lost.
    defaults.setFailureHandler([this, alive](const QString& path, const QString& reason) {
        mainqueue::async([this, alive, path, reason] {
            if (alive.lock() && !saved_)
                showSettingsAlert(path, reason);
        });
    });
    defaults.checkWritable();
}

void AppDelegate::showSettingsAlert(const QString& path, const QString& reason)
{
    AlertContent content;
    content.style = AlertStyle::warning;
    content.messageText = "Settings could not be saved";
    content.buttons = {"OK"};
    content.informativeText = AppInfo::name() + " cannot write its settings to " + path + " (" + reason
        + ").\n\nIt keeps running, but what changes in this session (the palette, the open tools, the theme and "
          "the preferences) will not be there at the next launch.";
    Alert::shared().runModal(content);
}

void AppDelegate::subscribeToStore()
{
    std::weak_ptr<int> alive = lifetime_;
    // Every delivery makes the bar anew, repeated values included; its items are made when the
    // bar is shown, by then reading the new values.
    const auto rebuild = [this, alive] {
        if (alive.lock())
            setTouchBar(makeTouchBar());
    };
    std::vector<Cancellable> list;
    list.push_back(toolBox_.store.activeTool.sink([rebuild](const std::optional<ToolType>&) { rebuild(); }));
    list.push_back(toolBox_.store.isTourOpen.sink([rebuild](bool) { rebuild(); }));
    subscriptions_ = std::move(list);
}

void AppDelegate::setupPreferenceSubscriptions(PreferencesStore& store)
{
    // The store cancels these when it goes; the delegate is looked up anew on each delivery.
    std::vector<Cancellable> list;
    list.push_back(store.showInMenubar.sink([](bool show) {
        if (auto* delegate = AppDelegate::current())
            delegate->updateStatusItem(show);
    }));
    list.push_back(store.showInDock.sink([&store](bool show) {
        if (auto* delegate = AppDelegate::current())
            delegate->updateDockIcon(show, store);
    }));
    list.push_back(store.showNotifications.sink([&store](bool show) {
        if (auto* delegate = AppDelegate::current())
            delegate->showNotificationsChanged(show, store);
    }));
    store.subscriptions = std::move(list);
    preferences_ = &store;
}

void AppDelegate::makeStatusItemAfterLaunch()
{
    QGuiApplication::sync(); // the restored windows' map requests go out first
    statusItemDue_ = true;
    updateStatusItem(PreferencesStore::shared().showInMenubar.get());
    // Where the desktop shows no status item, nothing else would bring the application back: a
    // launch that restores no window shows the palette.
    if (!(statusItem_ && statusItem_->isShown()) && !toolBox_.store.isPaletteOpen.get()
        && ToolBoxStore::Keys::openTools().read().empty())
        toolBox_.store.isPaletteOpen = true;
}

void AppDelegate::updateStatusItem(bool show)
{
    // Before the launch's first pass the preference is read when the item is made.
    if (!statusItemDue_)
        return;
    if (show && !statusItem_)
        statusItem_ = MenuService::shared().makeStatusItem();
    else if (!show && statusItem_)
        statusItem_.reset();
}

void AppDelegate::updateDockIcon(bool show, PreferencesStore& store)
{
    ActivationPolicy::shared().setPolicy(show ? ActivationPolicyType::regular : ActivationPolicyType::accessory);
    // Without a Dock icon the status item is the way back to the application.
    if (!show)
        store.showInMenubar = true;
    mainqueue::async([] { AppActivation::shared().activate(); });
}

void AppDelegate::showNotificationsChanged(bool show, const PreferencesStore& store)
{
    if (store.isFirstTime || !show)
        return;
    // The notifier reads the preference when it shows; by the next pass it holds the new value.
    mainqueue::async([] {
        Notifier::shared().show(
            3, Notifier::iconNotice("status-item", Notifier::labelledValue("Notifications are", "ON")));
    });
}

void AppDelegate::showScreenRecordingAlert()
{
    const QString name = AppInfo::name();
    AlertContent content;
    content.style = AlertStyle::informational;
    content.messageText = "Screen Recording Permission required";
    content.buttons = {"OK"};
    content.informativeText = name
        + " uses Screen Recording for tools like Lens, Monocle and Crosshair. It is used for taking screenshots, "
          "sample colors and do on-screen measurements.\n\nWithout this permission, you will only be able to see "
        + name
        + "'s own windows. \n\nFor the best experience, run it in an X11 desktop session whose X server offers the "
          "Composite extension (under Wayland, through XWayland, which shows X11 windows only), so that "
        + name + " can see the windows below its own.";
    Alert::shared().runModal(content);
}

void AppDelegate::saveState()
{
    Theme::shared().save();
    auto& toolBox = toolBox_;
    for (auto type : toolBox.store.openToolTypes()) {
        // The instances of a type share its settings: the first one speaks for all.
        const auto found = toolBox.instances().find(type);
        if (found != toolBox.instances().end() && !found->second.empty())
            found->second.front()->save();
    }
    toolBox.store.save();
    PreferencesStore::shared().save();
    UserDefaults::standard().synchronize();
}

QWidget* AppDelegate::activeWindow() { return QApplication::activeWindow(); }

void AppDelegate::validate(MenuItem& item)
{
    const auto& store = toolBox_.store;
    item.isEnabled = true;
    if (const auto* type = std::get_if<ToolType>(&item.representedObject)) {
        item.isChecked = !store.toolMap().at(*type).empty();
        item.title = ToolMetadata::of(*type).title;
        if (store.activeTool.get() == *type)
            item.title += QString::fromUtf8(" \u29BF");
    } else if (const auto* action = std::get_if<WindowActionType>(&item.representedObject)) {
        switch (*action) {
        case WindowActionType::close:
            item.isEnabled = dynamic_cast<FloatingWindow*>(activeWindow()) != nullptr;
            item.isChecked = false;
            break;
        case WindowActionType::palette:
            item.isChecked = store.isPaletteOpen.get();
            break;
        case WindowActionType::shortcutViewer:
            item.isChecked = store.isShortcutViewerOpen.get();
            break;
        case WindowActionType::preferences:
            item.isChecked = store.isPreferencesOpen.get();
            break;
        }
    } else if (const auto* action = std::get_if<ToolActionType>(&item.representedObject)) {
        switch (*action) {
        case ToolActionType::resetActiveTool:
            item.isEnabled = store.activeTool->has_value();
            break;
        case ToolActionType::takeScreenshot:
            item.isEnabled =
                store.isPaletteOpen.get() || store.isShortcutViewerOpen.get() || store.activeTool->has_value();
            break;
        }
    }
}

bool AppDelegate::perform(const MenuItem& item)
{
    switch (item.action) {
    case MenuAction::closeActiveWindow:
        closeActiveWindow();
        return true;
    case MenuAction::toggleToolBox:
        toggleToolBox();
        return true;
    case MenuAction::openTool:
        openTool(item.representedObject);
        return true;
    case MenuAction::resetTool:
        resetTool();
        return true;
    case MenuAction::cycleColorTheme:
        cycleColorTheme();
        return true;
    case MenuAction::cycleMode:
        cycleMode();
        return true;
    case MenuAction::checkForUpdates:
        checkForUpdates();
        return true;
    case MenuAction::launchUrl:
        launchUrl(item.representedObject);
        return true;
    case MenuAction::toggleShortcutViewer:
        toggleShortcutViewer();
        return true;
    case MenuAction::openPreferences:
        openPreferences();
        return true;
    case MenuAction::aboutApp:
        aboutApp();
        return true;
    case MenuAction::launchTour:
        launchTour();
        return true;
    case MenuAction::screenshotActiveWindow:
        screenshotActiveWindow();
        return true;
    default:
        return false;
    }
}

void AppDelegate::closeActiveWindow()
{
    QWidget* window = activeWindow();
    if (!window)
        return;
    if (auto* tool = toolBox_.tool(window)) {
        toolBox_.store.closeTool(tool->type(), tool->id());
        return;
    }
    if (auto* floating = dynamic_cast<FloatingWindow*>(window))
        floating->close();
}

void AppDelegate::toggleToolBox() { toolBox_.togglePalette(); }

void AppDelegate::openTool(const RepresentedObject& object)
{
    if (const auto* type = std::get_if<ToolType>(&object))
        toolBox_.store.openTool(*type);
}

void AppDelegate::resetTool() { toolBox_.resetActiveTool(); }

void AppDelegate::cycleColorTheme() { Theme::shared().cycleColorTheme(); }

void AppDelegate::cycleMode() { Theme::shared().cycleMode(); }

void AppDelegate::checkForUpdates() { SoftwareUpdater::shared().checkForUpdates(); }

void AppDelegate::launchUrl(const RepresentedObject& object)
{
    const auto* type = std::get_if<URLType>(&object);
    if (!type)
        return;
    if (const auto url = MenuService::url(*type))
        Workspace::shared().open(*url);
}

void AppDelegate::toggleShortcutViewer() { toolBox_.store.toggleShortcutViewer(); }

void AppDelegate::openPreferences() { toolBox_.store.openPreferences(0); }

void AppDelegate::aboutApp() { toolBox_.store.openPreferences(PreferencesStore::aboutTab); }

void AppDelegate::launchTour() { toolBox_.openTour(); }

void AppDelegate::screenshotActiveWindow()
{
    auto& toolBox = toolBox_;
    std::vector<QWidget*> windows;
    if (auto* popover = popoverWindow())
        windows.push_back(popover);
    if (toolBox.store.isPaletteOpen.get()) {
        // The toolbox makes the window on the next pass; until then there is none to add.
        if (auto* palette = toolBox.paletteWindow())
            windows.push_back(palette);
    } else if (toolBox.store.isShortcutViewerOpen.get()) {
        if (auto* viewer = toolBox.shortcutsWindow())
            windows.push_back(viewer);
    } else if (auto* key = activeWindow()) {
        if (auto* tool = toolBox.tool(key)) {
            for (const auto& window : toolBox.windows(tool->type()))
                windows.push_back(window.get());
        }
    }

    const Point mouse = ScreenCoordinates::current().fromQt(QCursor::pos());
    const auto screen = ScreenService::shared().screen(mouse);
    std::erase_if(windows, [&screen](QWidget* window) {
        if (!window->isVisible())
            return true;
        const QScreen* on = window->screen();
        return screen ? (!on || on->name() != screen->name) : on != nullptr;
    });
    if (windows.empty())
        return;
    const QImage image = imageOfWindows(windows);
    if (image.isNull())
        return;
    copyImageToPasteboard(image);
    NoticeContent notice = Notifier::iconNotice("status-item", QString());
    notice.image = image;
    Notifier::shared().show(3, notice);
}

} // namespace solvandra
