/*
 * Covers `AppDelegate` over its own `ToolBox`: the launch sequence, menu and status-item
 * behaviour, screenshots, and what quitting saves. The fixture supplies `launch()`, `toolBox`,
 * `delegate`, the recorded alerts and hot keys, and a private settings file. Launch defers part of
 * its work, the status item, the activation, alerts and the tour, to the first pass of the event
 * loop. Many checks therefore come only after `test::runOnePass()`. Preferences and store flags
 * are observed live, so assigning them changes the activation policy, the status item or the touch
 * bar at once.
 */
#include "app/AppDelegate.h"

#include "app/ActivationPolicy.h"
#include "app/AppDelegateTesting.h"
#include "common/FloatingWindow.h"
#include "common/Notifier.h"
#include "common/PreferencesStore.h"
#include "app/ToolBox.h"
#include "common/Theme.h"
#include "keyboard/HotKeys.h"
#include "platform/DialogAppearance.h"
#include "base/UserDefaults.h"
#include "services/AppInfo.h"
#include "support/FakeAppActivation.h"
#include "support/FakeDesktopServices.h"
#include "support/RunLoop.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QKeyEvent>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace solvandra;

namespace {

// A delegate over a toolbox of its own, on a private settings file. Unless a test stores
// otherwise, nothing reopens, the palette stays closed and the running version was seen before.
class AppDelegateTest : public test::AppDelegateFixture {
protected:
    void SetUp() override { test::storeQuietStart(); }

    // Counts activation requests in place of bringing the application forward.
    test::FakeAppActivation activation;
};

TEST_F(AppDelegateTest, firstLaunchHasTheStatusItemTheDockIconAndOneDeferredActivation)
{
    auto& app = launch();
    EXPECT_EQ(ActivationPolicy::shared().policy(), ActivationPolicyType::regular);
    EXPECT_EQ(activation.activations, 0);
    // Made after the launch's first pass, when the restored windows are on their way.
    EXPECT_EQ(app.statusItem(), nullptr);
    test::runOnePass();
    EXPECT_NE(app.statusItem(), nullptr);
    EXPECT_EQ(activation.activations, 1);
    EXPECT_EQ(hotKeys.registrations.size(), 6u);
    EXPECT_TRUE(alert.shown.empty());
    // Returning false keeps the application running after its last window closes.
    EXPECT_FALSE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(AppDelegateTest, withoutTheDockIconTheStatusItemComesBackAndTheAppActivatesOnce)
{
    PreferencesStore::Keys::showInMenubar().write(false);
    PreferencesStore::Keys::showInDock().write(false);

    // With both the menu bar and Dock options off the application could not be reached, so launch
    // turns the status item back on.
    auto& app = launch();

    EXPECT_TRUE(PreferencesStore::shared().showInMenubar.get());
    EXPECT_EQ(ActivationPolicy::shared().policy(), ActivationPolicyType::accessory);
    for (int pass = 0; pass < 3; ++pass)
        test::runOnePass();
    EXPECT_NE(app.statusItem(), nullptr);
    // Over three passes the app activates only once.
    EXPECT_EQ(activation.activations, 1);
}

TEST_F(AppDelegateTest, theStatusItemFollowsItsPreference)
{
    PreferencesStore::Keys::showInMenubar().write(false);
    auto& app = launch();
    test::runOnePass();
    EXPECT_EQ(app.statusItem(), nullptr);

    auto& preferences = PreferencesStore::shared();
    preferences.showInMenubar = true;
    const StatusItem* item = app.statusItem();
    ASSERT_NE(item, nullptr);
    // Assigning the same value again keeps the existing status item rather than making a new one.
    preferences.showInMenubar = true;
    EXPECT_EQ(app.statusItem(), item); // still the one item
    preferences.showInMenubar = false;
    EXPECT_EQ(app.statusItem(), nullptr);

    // Turning the Dock icon off brings the status item back before the activation.
    preferences.showInDock = false;
    EXPECT_NE(app.statusItem(), nullptr);
    EXPECT_EQ(ActivationPolicy::shared().policy(), ActivationPolicyType::accessory);
    preferences.showInDock = true;
    EXPECT_EQ(ActivationPolicy::shared().policy(), ActivationPolicyType::regular);
}

TEST_F(AppDelegateTest, aMissingPermissionAlertsAndANewVersionOpensTheTourAfterIt)
{
    // An older stored version than the running one is what opens the tour.
    ToolBoxStore::Keys::previousVersion().write("0.9");
    launch(false);
    // Shown from the running loop, where a quit asked for meanwhile still ends the application.
    EXPECT_TRUE(alert.shown.empty());
    EXPECT_FALSE(toolBox->store.isTourOpen.get());
    test::runOnePass();

    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText, "Screen Recording Permission required");
    EXPECT_EQ(alert.shown[0].style, AlertStyle::informational);
    EXPECT_TRUE(alert.shown[0].informativeText.startsWith(AppInfo::name() + " uses Screen Recording"));
    EXPECT_TRUE(alert.shown[0].informativeText.contains("X11"));
    EXPECT_TRUE(toolBox->store.isTourOpen.get());
}

TEST_F(AppDelegateTest, theTouchBarIsMadeAnewOnEveryChangeOfTheActiveToolOrTheTour)
{
    // Built by hand rather than through `launch()`, so the observer is attached before
    // `applicationDidFinishLaunching` builds the first bars.
    toolBox = std::make_unique<ToolBox>();
    delegate = std::make_unique<AppDelegate>(*toolBox);
    std::vector<std::shared_ptr<TouchBar>> bars;
    auto observation = delegate->observeTouchBar([&] { bars.push_back(delegate->touchBar()); });
    // Permission is stubbed as granted so no alert is involved.
    delegate->screenCapturePermission = [] { return true; };
    delegate->applicationDidFinishLaunching();
    ASSERT_EQ(bars.size(), 2u); // one for each subscription's current value
    EXPECT_EQ(bars.back()->defaultItemIdentifiers,
              (std::vector<QString>{"app.toolbar", "app.toolbar.theme", TouchBarItemIdentifier::otherItemsProxy()}));
    EXPECT_EQ(bars.back()->delegate(), delegate.get());

    toolBox->store.activeTool = ToolType::ruler;
    toolBox->store.activeTool = ToolType::ruler;
    toolBox->store.isTourOpen = false;
    // Each assignment builds a bar even when the value does not change, such as ruler twice: 2 + 3
    // = 5.
    ASSERT_EQ(bars.size(), 5u);
    // Each one a new bar.
    EXPECT_NE(bars[3], bars[2]);
    EXPECT_NE(bars[4], bars[3]);
}

TEST_F(AppDelegateTest, menuValidationMarksOpenAndActiveTools)
{
    auto& app = launch();
    toolBox->store.isPaletteOpen = false; // shown at launch, as there is no tray here
    toolBox->store.openTool(ToolType::lens);

    MenuItem lens;
    lens.representedObject = ToolType::lens;
    app.validate(lens);
    EXPECT_TRUE(lens.isChecked);
    EXPECT_EQ(lens.title, "Lens");

    toolBox->store.activeTool = ToolType::lens;
    app.validate(lens);
    // The active tool's title gets a marker appended, and the marker is dropped again when no tool
    // is active.
    EXPECT_EQ(lens.title, QString::fromUtf8("Lens \u29BF"));

    toolBox->store.activeTool = std::nullopt;
    app.validate(lens);
    EXPECT_EQ(lens.title, "Lens");
    EXPECT_TRUE(lens.isChecked);

    MenuItem reset;
    reset.representedObject = ToolActionType::resetActiveTool;
    app.validate(reset);
    // With no active tool, resetting the active tool is disabled.
    EXPECT_FALSE(reset.isEnabled);
    MenuItem screenshot;
    screenshot.representedObject = ToolActionType::takeScreenshot;
    app.validate(screenshot);
    EXPECT_FALSE(screenshot.isEnabled);
    toolBox->store.isShortcutViewerOpen = true;
    app.validate(screenshot);
    // Here the screenshot item becomes enabled once the shortcut viewer is open.
    EXPECT_TRUE(screenshot.isEnabled);

    MenuItem palette;
    palette.representedObject = WindowActionType::palette;
    palette.isChecked = true;
    app.validate(palette);
    // The tick follows the store's palette flag, whatever the item held before.
    EXPECT_FALSE(palette.isChecked);

    // Closing needs one of the application's floating windows to be active.
    QWidget plain;
    plain.show();
    QApplication::setActiveWindow(&plain);
    ASSERT_EQ(QApplication::activeWindow(), &plain);
    MenuItem close;
    close.representedObject = WindowActionType::close;
    app.validate(close);
    EXPECT_FALSE(close.isEnabled);
}

TEST_F(AppDelegateTest, theTrayMenuTicksThePaletteAndPreferencesWhileTheyAreOpen)
{
    auto& app = launch();
    test::runOnePass();
    toolBox->store.isPaletteOpen = false; // shown at launch, as there is no tray here
    const auto ticked = [](const Menu& menu, const QString& title) {
        // A missing title fails the test and counts as unticked; a found item is ticked according
        // to `MenuService` validation.
        const auto found =
            std::find_if(menu.items.begin(), menu.items.end(), [&](const MenuItem& i) { return i.title == title; });
        EXPECT_NE(found, menu.items.end()) << title.toStdString();
        return found != menu.items.end() && MenuService::shared().validated(*found).isChecked;
    };
    ASSERT_NE(app.statusItem(), nullptr);
    const Menu& menu = app.statusItem()->menu();
    toolBox->store.isPaletteOpen = false;
    toolBox->store.isPreferencesOpen = false;
    EXPECT_FALSE(ticked(menu, "Tool Palette"));
    EXPECT_FALSE(ticked(menu, "Preferences"));
    toolBox->store.isPaletteOpen = true;
    toolBox->store.isPreferencesOpen = true;
    EXPECT_TRUE(ticked(menu, "Tool Palette"));
    EXPECT_TRUE(ticked(menu, "Preferences"));
}

TEST_F(AppDelegateTest, escapeInAToolWindowClosesThatInstanceOnly)
{
    auto& app = launch();
    toolBox->store.openTool(ToolType::lens);
    toolBox->store.openTool(ToolType::lens);
    // The two opens reach the toolbox on later passes, so both are run before the instances are
    // inspected.
    test::runOnePass();
    test::runOnePass();
    const auto& lenses = toolBox->instances().at(ToolType::lens);
    ASSERT_EQ(lenses.size(), 2u);
    const QUuid second = lenses[1]->id();
    const QUuid first = lenses[0]->id();
    QWidget* window = lenses[1]->windows().front().get();
    ASSERT_TRUE(test::focus(window));

    MenuItem close;
    close.representedObject = WindowActionType::close;
    app.validate(close);
    EXPECT_TRUE(close.isEnabled);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &escape);
    // Escape removes only the focused lens's id from the store at once; its instance goes on the
    // next pass.
    EXPECT_EQ(toolBox->store.toolMap().at(ToolType::lens), std::vector<QUuid>{first});
    test::runOnePass();
    ASSERT_EQ(toolBox->instances().at(ToolType::lens).size(), 1u);
    EXPECT_NE(toolBox->instances().at(ToolType::lens).front()->id(), second);
}

TEST_F(AppDelegateTest, menuCommandsReachTheirServices)
{
    test::FakeSoftwareUpdater updater;
    auto& app = launch();
    const auto run = [&app](MenuAction action, RepresentedObject object = {}) {
        MenuItem item;
        item.action = action;
        item.representedObject = object;
        return app.perform(item);
    };

    EXPECT_TRUE(run(MenuAction::openTool, ToolType::ruler));
    EXPECT_TRUE(run(MenuAction::openTool, ToolType::ruler));
    // A non-tool object is accepted but opens nothing, so the ruler count stays 2.
    EXPECT_TRUE(run(MenuAction::openTool, URLType::docs)); // no tool: nothing happens
    EXPECT_EQ(toolBox->store.toolMap().at(ToolType::ruler).size(), 2u);

    run(MenuAction::checkForUpdates);
    EXPECT_EQ(updater.checks, 1);

    run(MenuAction::aboutApp);
    // About shows preferences on tab 4, while plain Preferences selects tab 0.
    EXPECT_EQ(PreferencesStore::shared().selectedTab.get(), 4);
    EXPECT_TRUE(toolBox->store.isPreferencesOpen.get());
    run(MenuAction::openPreferences);
    EXPECT_EQ(PreferencesStore::shared().selectedTab.get(), 0);

    run(MenuAction::toggleShortcutViewer);
    EXPECT_TRUE(toolBox->store.isShortcutViewerOpen.get());

    // Terminate is left to the application, so the delegate reports it as not handled.
    EXPECT_FALSE(run(MenuAction::terminate)); // the application's own
}

TEST_F(AppDelegateTest, eachHelpLinkOpensItsOwnAddress)
{
    test::FakeWorkspace workspace;
    const std::map<URLType, QString> addresses{
        {URLType::docs, "https://example.org/docs"},    {URLType::website, "https://example.org"},
        {URLType::twitter, "https://twitter.com/solv"}, {URLType::github, "https://github.com/solv/app/issues"},
        {URLType::discord, "https://discord.gg/solv"},
    };
    // The address source is replaced for the test and put back with `nullopt` at the end.
    WebAddresses::useAddresses([&](URLType type) { return addresses.at(type); });
    auto& app = launch();
    for (const auto& [type, address] : addresses) {
        MenuItem item;
        item.action = MenuAction::launchUrl;
        item.representedObject = type;
        app.perform(item);
        ASSERT_FALSE(workspace.opened.empty());
        EXPECT_EQ(workspace.opened.back(), QUrl(address));
    }
    EXPECT_EQ(workspace.opened.size(), addresses.size());
    WebAddresses::useAddresses(std::nullopt);
}

TEST_F(AppDelegateTest, theScreenshotCopiesThePaletteOnTheScreenUnderTheMouse)
{
    test::FakePasteboard pasteboard;
    ToolBoxStore::Keys::open().write(true);
    auto& app = launch();
    test::runOnePass();
    QWidget* palette = toolBox->paletteWindow();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(test::runUntil([palette] { return palette->isVisible(); }));
    const int noticesBefore = Notifier::shared().shownCount();

    // Off every screen: no window is on the screen under the mouse, nothing is captured.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Placing the cursor past the bottom-right of the virtual desktop puts it over no screen.
    QCursor::setPos(desktop.right() + 500, desktop.bottom() + 500);
    app.screenshotActiveWindow();
    EXPECT_EQ(pasteboard.writes, 0);
    EXPECT_EQ(Notifier::shared().shownCount(), noticesBefore);

    QCursor::setPos(desktop.center());
    app.screenshotActiveWindow();
    const QImage copied = pasteboard.image();
    ASSERT_FALSE(copied.isNull());
    // The copy is in device pixels: for example a 400x300 frame at ratio 2 gives an 800x600 image.
    EXPECT_EQ(copied.size(), (QSizeF(palette->frameGeometry().size()) * palette->devicePixelRatioF()).toSize());
    ASSERT_EQ(Notifier::shared().shownCount(), noticesBefore + 1);
    EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "status-item");
    EXPECT_EQ(Notifier::shared().lastNotice()->content.image.size(), copied.size());
    EXPECT_EQ(Notifier::shared().lastNotice()->duration, 3);
    Notifier::shared().hide(); // the shared notice window must not stay up for the next test
}

TEST_F(AppDelegateTest, quittingLeavesEveryOpenToolsOwnSettingsInTheFile)
{
    auto& app = launch();
    for (auto type : allCases<ToolType>())
        toolBox->store.openTool(type);
    toolBox->store.openTool(ToolType::lens);
    // Six types once each plus a second lens gives the 7 instances waited for.
    const auto open = [this] {
        std::size_t count = 0;
        for (const auto& entry : toolBox->instances())
            count += entry.second.size();
        return count;
    };
    ASSERT_TRUE(test::runUntil([&] { return open() == 7; }));

    // What each open tool's store writes when it saves, learnt on a scratch file.
    std::map<QString, QVariant> expected;
    for (const auto& entry : toolBox->instances()) {
        const auto& instances = entry.second;
        if (!instances.empty())
            expected.merge(test::settingsWrittenBy([&instances] { instances.front()->save(); }));
    }
    // The Ruler keeps its length so far; the other tools add their keys here as they get settings.
    ASSERT_TRUE(expected.count("ruler.length"));
    // None of it is in the file before the quit: only the quit sequence can put it there.
    for (const auto& entry : expected)
        UserDefaults::standard().remove(entry.first);
    // Synchronizing after the removal means the file itself lacks the keys until the quit writes
    // them.
    UserDefaults::standard().synchronize();

    app.applicationWillTerminate();

    // The file on disk is read, not the in-memory settings, so only what reached the file counts.
    const auto onDisk = test::settingsIn(settings.path());
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(onDisk.count(key)) << key.toStdString() << " was not saved at quit";
        EXPECT_EQ(onDisk.at(key), value) << key.toStdString();
    }
}

TEST_F(AppDelegateTest, quittingSavesTheThemeTheToolboxAndThePreferencesOnce)
{
    auto& app = launch();
    toolBox->store.openTool(ToolType::lens);
    toolBox->store.openTool(ToolType::ruler);
    test::runOnePass();
    test::runOnePass();
    Theme::shared().setMode(InterfaceMode::dark);
    PreferencesStore::shared().bringToFront = false;

    app.applicationWillTerminate();

    EXPECT_EQ(Theme::Keys::mode().read(), InterfaceMode::dark);
    EXPECT_EQ(ToolBoxStore::Keys::openTools().read(), (std::vector<ToolType>{ToolType::lens, ToolType::ruler}));
    EXPECT_EQ(ToolBoxStore::Keys::previousVersion().read(), AppInfo::version());
    // The preference `bringToFront` is stored under `activateOnOpen`, so false here shows the
    // preferences were saved.
    EXPECT_FALSE(PreferencesStore::Keys::activateOnOpen().read());

    // A second request (the signal after the Quit command) writes nothing more.
    PreferencesStore::shared().bringToFront = true;
    app.applicationWillTerminate();
    // The second call saves nothing: the stored value stays false even though `bringToFront` is
    // now true.
    EXPECT_FALSE(PreferencesStore::Keys::activateOnOpen().read());
    // The theme is shared between tests, so light mode is put back and saved.
    Theme::shared().setMode(InterfaceMode::light);
    Theme::shared().save();
}

} // namespace

TEST_F(AppDelegateTest, TheStockDialogsFollowTheThemesModeFromTheStart)
{
    Theme::shared().setMode(InterfaceMode::dark);
    launch();
    ASSERT_TRUE(DialogAppearance::palette());
    // Grey below 100 means a dark window colour and above 155 a light one; switching the mode
    // after launch updates the palette live.
    EXPECT_LT(qGray(DialogAppearance::palette()->color(QPalette::Window).rgb()), 100);
    Theme::shared().setMode(InterfaceMode::light);
    EXPECT_GT(qGray(DialogAppearance::palette()->color(QPalette::Window).rgb()), 155);
    // The delegate and the dialog palette are cleared so neither leaks into later tests.
    delegate.reset();
    DialogAppearance::setPalette(std::nullopt);
}

TEST_F(AppDelegateTest, SettingsThatCannotBeSavedAreReportedOnceAndTheApplicationRunsOn)
{
    // The settings' folder is a file: nothing can be written there, whoever runs the test.
    QTemporaryDir dir;
    // A regular file named `config` takes the folder's place, so the settings path under it cannot
    // be created.
    QFile blocker(dir.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath("config/Solvandra.conf");
    UserDefaults::standard().usePath(path);

    testing::internal::CaptureStderr();
    auto& app = launch();
    test::runOnePass();
    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText, "Settings could not be saved");
    EXPECT_TRUE(alert.shown[0].informativeText.contains(path));
    EXPECT_TRUE(alert.shown[0].informativeText.contains(dir.filePath("config") + " is not a folder"));

    // Later writes fail as well: no second alert, and the application goes on.
    toolBox->store.cycleLayout();
    // The layout write is retried until `synchronize` reports failure, showing later writes fail
    // too.
    ASSERT_TRUE(test::runUntil([] { return !UserDefaults::standard().synchronize(); }));
    app.applicationWillTerminate();
    test::runOnePass();
    EXPECT_EQ(alert.shown.size(), 1u);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Settings could not be saved to " + path.toStdString() + ": "), std::string::npos) << errors;
    // The first and last match being the same position means the message appears exactly once.
    EXPECT_EQ(errors.find("Settings could not be saved"), errors.rfind("Settings could not be saved")) << errors;
}

TEST_F(AppDelegateTest, ASettingsFileThatAnotherDisplaysSolvandraHoldsIsToldOnceInTheApplication)
{
    // The entry claims the file before the delegate starts; here the other process is a lock
    // this test holds.
    QLockFile other(settings.path() + ".owner");
    // `tryLock(0)` takes the lock without waiting; holding it makes `claimFile` fail as another
    // process would.
    ASSERT_TRUE(other.tryLock(0));
    testing::internal::CaptureStderr();
    ASSERT_FALSE(UserDefaults::standard().claimFile());

    auto& app = launch();
    test::runOnePass();
    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText, "Settings could not be saved");
    EXPECT_TRUE(alert.shown[0].informativeText.contains(settings.path()));
    EXPECT_TRUE(alert.shown[0].informativeText.contains("another Solvandra, on another display, is using the file"));

    // Changes and the quit write nothing and say nothing more.
    toolBox->store.cycleLayout();
    EXPECT_FALSE(UserDefaults::standard().synchronize());
    app.applicationWillTerminate();
    test::runOnePass();
    EXPECT_EQ(alert.shown.size(), 1u);
    const std::string errors = testing::internal::GetCapturedStderr();
    // Again the failure message must be written exactly once.
    EXPECT_EQ(errors.find("Settings could not be saved"), errors.rfind("Settings could not be saved")) << errors;
    other.unlock();
}

TEST_F(AppDelegateTest, WithoutATrayALaunchThatRestoresNoWindowShowsThePalette)
{
    // The offscreen desktop has no tray, so the status item is not shown.
    launch();
    test::runOnePass();
    // The offscreen platform has no tray, so no status item is shown.
    ASSERT_FALSE(delegate->statusItem() && delegate->statusItem()->isShown());
    EXPECT_TRUE(toolBox->store.isPaletteOpen.get());
    EXPECT_FALSE(ToolBoxStore::Keys::open().read()); // nothing is written before quitting
    // Ends the first launch so a second one can run on the same settings file.
    TearDown();

    // A launch that reopens a tool leaves the palette as it was stored.
    ToolBoxStore::Keys::openTools().write({ToolType::ruler});
    launch();
    test::runOnePass();
    // The quiet start stored the palette closed, and a restored tool keeps that.
    EXPECT_FALSE(toolBox->store.isPaletteOpen.get());
}
