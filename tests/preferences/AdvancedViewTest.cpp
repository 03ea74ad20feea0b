/*
 * Tests the Advanced preferences tab inside a full preferences window. They cover its four
 * switches and how they write the shared PreferencesStore, its warning and description text
 * colours in each interface mode, and its Reset button. The fixture opens the window on demand and
 * can set up a user's customised state. The reset tests then answer the confirmation alert and
 * check the theme, the store, the toolbox and the hot keys after one or more event-loop passes.
 */
#include "preferences/AdvancedView.h"

#include "app/ActivationPolicy.h"
#include "app/KeyboardMonitor.h"
#include "common/ButtonContainer.h"
#include "common/TemplateImageView.h"
#include "base/UserDefaults.h"
#include "preferences/AppearanceView.h"
#include "preferences/HelpDescriptionModifier.h"
#include "preferences/PreferencesTesting.h"
#include "support/ViewTesting.h"

#include <QCheckBox>
#include <QTemporaryDir>

using namespace solvandra;

namespace {

class AdvancedViewTest : public test::PreferencesTest {
protected:
    // Opens the preferences on tab 2, which is the Advanced tab in PreferencesStore::tabs(), but
    // only when no window exists yet. Later calls therefore reuse the same window and view instead
    // of opening another.
    AdvancedView& advanced()
    {
        if (!window())
            open(2);
        auto* view = tab<AdvancedView>();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Sends a click to the centre of the Reset button. Which alert answer applies comes from
    // alert.answers, so set that first.
    void clickReset() { test::click(advanced().resetButton(), advanced().resetButton()->rect().center()); }

    // A user's own set-up: a dark blue theme, a capture directory, every switch off that may be,
    // a Ruler open and the Lens's hot key moved.
    void customise()
    {
        Theme::shared().setMode(InterfaceMode::dark);
        Theme::shared().setColorType(ColorType::blue);
        // Saving writes the theme to settings, so the cancel test can read the persisted colour
        // back through Theme::Keys.
        Theme::shared().save();
        auto& store = PreferencesStore::shared();
        store.showNotifications = false;
        store.bringToFront = false;
        store.showInMenubar = false;
        // The bookmark points at the fixture's temporary directory. That directory exists for the
        // fixture's whole life, so the bookmark can be made.
        store.captureDirectoryBookmark = PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path()));
        store.save();
        // The Lens key is moved off its default so the reset test can show that hot keys survive a
        // reset.
        HotKeys::setShortcut(hotkeyName(ToolType::lens).rawValue(), customLensKey);
        toolBox->store.openTool(ToolType::ruler);
        // One event-loop pass lets whatever these changes schedule run before a test clicks
        // anything.
        test::runOnePass();
    }

    QTemporaryDir captures;
    // Command+Shift+5 differs from the Lens default, so a reset that touched hot keys would show
    // up as a mismatch here.
    const HotKeyShortcut customLensKey{HotKeyCode::five, modifier::command | modifier::shift};
};

} // namespace

TEST_F(AdvancedViewTest, TheSwitchesWriteTheStoreAndWithoutTheDockIconTheStatusItemCannotBeTurnedOff)
{
    auto& view = advanced();
    auto& store = PreferencesStore::shared();
    // With fresh settings every switch starts on; the label text goes into the failure message to
    // name the one that differs.
    for (QCheckBox* toggle : {view.showInMenubar(), view.showInDock(), view.showNotifications(), view.bringToFront()})
        EXPECT_TRUE(toggle->isChecked()) << toggle->text().toStdString();

    view.showInMenubar()->click();
    EXPECT_FALSE(store.showInMenubar.get());
    // Turning the menubar switch off removes the status item at once, with no extra pass.
    EXPECT_EQ(delegate->statusItem(), nullptr);
    view.showNotifications()->click();
    view.bringToFront()->click();
    EXPECT_FALSE(store.showNotifications.get());
    EXPECT_FALSE(store.bringToFront.get());

    // Turning the dock icon off makes the app an accessory and forces showInMenubar back to true.
    // Without this, neither the Dock nor the menubar would show the app.
    view.showInDock()->click();
    EXPECT_FALSE(store.showInDock.get());
    EXPECT_EQ(ActivationPolicy::shared().policy(), ActivationPolicyType::accessory);
    EXPECT_TRUE(store.showInMenubar.get()); // the store brought the status item back
    EXPECT_NE(delegate->statusItem(), nullptr);
    // The view updates the switch's checked and enabled state on a later pass, so one pass runs
    // before those are checked.
    test::runOnePass();
    EXPECT_TRUE(view.showInMenubar()->isChecked());
    EXPECT_FALSE(view.showInMenubar()->isEnabled());
    // Greyed out: drawn in the theme's inactive text colour.
    EXPECT_EQ(view.showInMenubar()->palette().color(QPalette::Disabled, QPalette::WindowText),
              Theme::shared().color()->inactiveText);

    // Turning the dock back on unlocks the menubar switch but leaves it checked: the forced true
    // is not undone.
    view.showInDock()->click();
    test::runOnePass();
    EXPECT_TRUE(store.showInDock.get());
    EXPECT_TRUE(view.showInMenubar()->isEnabled());
    EXPECT_TRUE(view.showInMenubar()->isChecked());
}

TEST_F(AdvancedViewTest, TheDescriptionsAndTheWarningAreDrawnAtTheModesContrast)
{
    auto& view = advanced();
    // The warning text is built from the application name, so it follows AppInfo::name().
    EXPECT_EQ(view.warningText()->text(),
              "This will reset " + AppInfo::name() + " and all the tools to their default settings.");
    EXPECT_EQ(view.warningText()->width(), AdvancedView::warningWidth);
    // Black text at contrast 0.3 in the light mode, white at 0.7 in the dark one.
    const QColor light = QColor::fromRgbF(0.35, 0.35, 0.35);
    const QColor dark = QColor::fromRgbF(0.85, 0.85, 0.85);
    EXPECT_TRUE(test::sameColor(view.warningText()->textColor(), light, 1));
    EXPECT_TRUE(test::sameColor(view.warningIcon()->tintColor(), light, 1));
    auto* description = view.dockSetting()->description();
    // Only the first sentence is checked; the rest of the description is free to change.
    EXPECT_TRUE(description->text().startsWith("By turning off, you lose the Dock Icon and the Menubar. \n"));
    EXPECT_EQ(description->width(), HelpDescriptionModifier::width);
    EXPECT_TRUE(test::sameColor(description->textColor(), light, 1));

    // Switching the mode on the shared Theme recolours the warning, its icon and the description
    // after one pass.
    Theme::shared().setMode(InterfaceMode::dark);
    test::runOnePass();
    EXPECT_TRUE(test::sameColor(view.warningText()->textColor(), dark, 1));
    EXPECT_TRUE(test::sameColor(view.warningIcon()->tintColor(), dark, 1));
    EXPECT_TRUE(test::sameColor(description->textColor(), dark, 1));
}

TEST_F(AdvancedViewTest, ResetAsksFirstAndAfterConfirmingEverythingButTheHotKeysIsBackToItsDefault)
{
    customise();
    // Answer 0 picks the first button, "Reset", so the reset goes ahead.
    alert.answers = {0};
    clickReset();

    // Exactly one alert appears: the reset asks once and never asks again.
    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(alert.shown[0].messageText,
              "This will reset " + AppInfo::name() + " and all the tools to their default settings.");
    EXPECT_EQ(alert.shown[0].buttons, (QStringList{"Reset", "Cancel"}));
    EXPECT_EQ(alert.shown[0].window, window()); // it stands above the preferences, not behind them
    EXPECT_EQ(Theme::shared().mode().get(), InterfaceMode::light);
    EXPECT_EQ(Theme::shared().colorType().get(), ColorType::orange);
    // The capture directory key is removed from settings entirely, not set to an empty value.
    EXPECT_FALSE(UserDefaults::standard().contains("preferences.captureDirectory"));
    auto& store = PreferencesStore::shared();
    EXPECT_TRUE(store.showInMenubar.get() && store.showInDock.get() && store.showNotifications.get()
                && store.bringToFront.get());

    // The toolbox comes back from its defaults on later passes: the Lens and the tour open.
    ASSERT_TRUE(
        test::runUntil([&] { return toolBox->instances().at(ToolType::lens).size() == 1 && toolBox->tourWindow(); }));
    EXPECT_TRUE(toolBox->instances().at(ToolType::ruler).empty());
    EXPECT_TRUE(toolBox->store.isTourOpen.get());
    // The hot keys are the user's and stay; the preferences stay open and show the defaults.
    EXPECT_EQ(HotKeys::getShortcut(hotkeyName(ToolType::lens)), customLensKey);
    // The live registration still uses the custom combination, not only the stored setting.
    EXPECT_EQ(hotKeys.registrations.at("shortcut.lens").combo, customLensKey.keyCombo());
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    for (QCheckBox* toggle : {advanced().showInMenubar(), advanced().showNotifications(), advanced().bringToFront()})
        EXPECT_TRUE(toggle->isChecked()) << toggle->text().toStdString();
    // Switching to tab 0 builds the Appearance tab from the reset store, which then shows no
    // directory.
    store.selectedTab = 0;
    test::runOnePass();
    ASSERT_NE(tab<AppearanceView>(), nullptr);
    EXPECT_EQ(tab<AppearanceView>()->directoryText(), "No Directory selected.");
}

TEST_F(AdvancedViewTest, CancellingTheResetChangesNothing)
{
    customise();
    const auto bookmark = PreferencesStore::shared().captureDirectoryBookmark.get();
    // Answer 1 picks "Cancel", so the state from customise() must stay as it was.
    alert.answers = {1};
    clickReset();

    ASSERT_EQ(alert.shown.size(), 1u);
    EXPECT_EQ(Theme::shared().mode().get(), InterfaceMode::dark);
    EXPECT_EQ(Theme::shared().colorType().get(), ColorType::blue);
    // The persisted value is read straight from settings as well as from the live Theme.
    EXPECT_EQ(Theme::Keys::color().read(), ColorType::blue);
    auto& store = PreferencesStore::shared();
    EXPECT_FALSE(store.showNotifications.get());
    EXPECT_FALSE(store.bringToFront.get());
    EXPECT_EQ(store.captureDirectoryBookmark.get(), bookmark);
    EXPECT_EQ(PreferencesStore::Keys::captureDirectory().read(), bookmark);
    // Nothing closes or reopens: a later pass still has the Ruler and no Lens or tour.
    for (int pass = 0; pass < 3; ++pass)
        test::runOnePass();
    EXPECT_EQ(toolBox->instances().at(ToolType::ruler).size(), 1u);
    EXPECT_TRUE(toolBox->instances().at(ToolType::lens).empty());
    EXPECT_FALSE(toolBox->store.isTourOpen.get());
    EXPECT_EQ(HotKeys::getShortcut(hotkeyName(ToolType::lens)), customLensKey);
}
