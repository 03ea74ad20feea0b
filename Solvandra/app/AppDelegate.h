#pragma once

#include "app/MenuService.h"
#include "base/Cancellable.h"
#include "touchbar/TouchBarProvider.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace solvandra {

class PreferencesStore;
class ToolBox;

// The application's delegate and the target of every menu command: runs the start-up sequence,
// applies the status-item and Dock-icon preferences, provides the application's Touch Bar,
// validates and carries out the menu commands, and saves everything when the application quits.
class AppDelegate : public MenuResponder, public TouchBarProvider {
public:
    // The identifiers of the application bar's items.
    struct TouchBarItems {
        static const QString& toolbar(); // the tool row, or a popover holding it while busy
        static const QString& toolbarExpanded(); // the tool row inside that popover
        static const QString& theme(); // the theme button, a popover
        static const QString& themeExpanded(); // the theme choice inside it
    };

    // The application's delegate while one exists.
    static AppDelegate* current();

    // Drives the shared toolbox unless given another (tests).
    AppDelegate();
    explicit AppDelegate(ToolBox& toolBox);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Runs the start-up sequence once the application object exists, and arranges for the quit
    // sequence to run when the application is about to quit (Quit, SIGTERM, end of session).
    void applicationDidFinishLaunching();
    // Saves the theme, the first instance of every open tool type, the toolbox and the
    // preferences, in that order; runs once.
    void applicationWillTerminate();
    // A later launch asked for the application: it comes forward with its hidden windows and
    // shows the palette.
    void applicationShouldHandleReopen();
    // The application keeps running with no window.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }

    void validate(MenuItem& item) override;
    bool perform(const MenuItem& item) override;

    // Menu actions.
    void closeActiveWindow();
    void toggleToolBox();
    void openTool(const RepresentedObject& object);
    void resetTool();
    void cycleColorTheme();
    void cycleMode();
    void checkForUpdates();
    void launchUrl(const RepresentedObject& object);
    void toggleShortcutViewer();
    void openPreferences();
    void aboutApp();
    void launchTour();
    // Copies the windows of the palette, the shortcut viewer or the key window's tool that lie
    // on the screen under the mouse to the clipboard as one image, and shows it in a notice.
    void screenshotActiveWindow();

    StatusItem* statusItem() const { return statusItem_.get(); }

    // The application bar: the tool row, the theme button and the key window's items after them.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;
    // While a tool window is key, or the tour is open with no tool active, the application's
    // items make room: the tool row folds into a popover and the theme button goes.
    bool isTouchBarBusy() const;

    // Asked at start-up whether other applications' windows can be captured.
    std::function<bool()> screenCapturePermission;

private:
    void startApplication();
    void subscribeToStore();
    void setupPreferenceSubscriptions(PreferencesStore& store);
    void makeStatusItemAfterLaunch();
    void updateStatusItem(bool show);
    void updateDockIcon(bool show, PreferencesStore& store);
    void showNotificationsChanged(bool show, const PreferencesStore& store);
    void showScreenRecordingAlert();
    // Tells the user once when the settings file cannot be written.
    void watchSettingsFile();
    void showSettingsAlert(const QString& path, const QString& reason);
    void saveState();
    // The key window, or the window of the application that had it last.
    static QWidget* activeWindow();

    ToolBox& toolBox_;
    std::unique_ptr<StatusItem> statusItem_;
    std::vector<Cancellable> subscriptions_;
    Cancellable dialogColors_;
    bool saved_ = false;
    bool statusItemDue_ = false; // made after the launch's first pass
    PreferencesStore* preferences_ = nullptr;
    // Receives aboutToQuit; goes with the delegate.
    QObject quitReceiver_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace solvandra
