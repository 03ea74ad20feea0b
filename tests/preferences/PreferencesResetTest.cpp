/*
 * Tests resetToDefaultSettings on a local PreferencesStore and ToolBoxStore after every setting
 * has been changed away from its default, and checks the fixed list of preference tabs. The reset
 * is expected to restore the theme, the switches and the capture directory at once, in memory and
 * in settings. It closes the tools at once, while the palette and the default Lens come back only
 * after later event-loop passes. Hot keys are checked to be left as the user set them.
 */
#include "preferences/PreferencesReset.h"

#include "common/PreferencesStore.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "common/Theme.h"
#include "keyboard/HotKeys.h"
#include "base/UserDefaults.h"
#include "support/FakeAppActivation.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

TEST(PreferencesReset, everythingGoesBackToItsDefaultAndTheDefaultToolsReopen)
{
    test::ScopedSettings settings;
    test::FakeAppActivation activation;
    QTemporaryDir captures;
    Theme::shared().setMode(InterfaceMode::dark);
    Theme::shared().setColorType(ColorType::blue);
    Theme::shared().save();
    // Clearing the Lens shortcut gives a user choice the reset must keep.
    HotKeys::setShortcut("shortcut.lens", std::nullopt);

    // A local store rather than the shared one, passed straight to the reset.
    PreferencesStore store;
    store.showInMenubar = false;
    store.showInDock = false;
    store.showNotifications = false;
    store.bringToFront = false;
    store.captureDirectoryBookmark = PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path()));
    store.save();
    std::vector<bool> menubarValues;
    // The sink records every value showInMenubar emits, so its last entry shows what subscribers
    // saw after the reset.
    auto subscription = store.showInMenubar.sink([&](bool value) { menubarValues.push_back(value); });

    ToolBoxStore toolbox;
    toolbox.openTool(ToolType::ruler);
    toolbox.openTool(ToolType::frame);
    // The palette is closed and saved so its reopening can be seen.
    toolbox.isPaletteOpen = false;
    toolbox.save();

    resetToDefaultSettings(store, toolbox);

    EXPECT_EQ(Theme::shared().mode().get(), InterfaceMode::light);
    EXPECT_EQ(Theme::shared().colorType().get(), ColorType::orange);
    // The bringToFront switch is stored under "preferences.activateOnOpen".
    for (const auto* key : {"preferences.showInMenubar", "preferences.showInDock", "preferences.showNotifications",
                            "preferences.activateOnOpen"})
        EXPECT_EQ(UserDefaults::standard().object(key)->toBool(), true) << key;
    EXPECT_FALSE(UserDefaults::standard().contains("preferences.captureDirectory"));
    EXPECT_TRUE(store.showInMenubar.get() && store.showInDock.get() && store.showNotifications.get()
                && store.bringToFront.get());
    EXPECT_EQ(store.captureDirectoryBookmark.get(), std::nullopt);
    EXPECT_EQ(menubarValues.back(), true);
    // Every tool closes at once; the toolbox defaults come back on a later pass.
    EXPECT_TRUE(toolbox.openToolTypes().empty());

    // Three passes are enough for the deferred toolbox defaults to come back.
    for (int pass = 0; pass < 3; ++pass)
        test::runOnePass();
    EXPECT_TRUE(toolbox.isPaletteOpen.get());
    // Only the Lens reopens; the Ruler and the Frame opened above stay closed.
    EXPECT_EQ(toolbox.openToolTypes(), std::vector<ToolType>{ToolType::lens});
    // The hot keys are the user's own and stay as they were.
    EXPECT_EQ(HotKeys::getShortcut("shortcut.lens"), std::nullopt);
    // The cleared shortcut is still stored as a setting, so a reset that removed it would fail
    // here.
    EXPECT_TRUE(UserDefaults::standard().contains(HotKeys::settingsKey("shortcut.lens")));
}

TEST(PreferencesReset, theTabsAreAppearanceHotkeysAdvancedAGapAndAbout)
{
    const auto& tabs = PreferencesStore::tabs();
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_EQ(tabs[0].title, "Appearance");
    EXPECT_EQ(tabs[1].title, "Hotkeys");
    EXPECT_EQ(tabs[2].title, "Advanced");
    // Index 3 is a spacer with no title between Advanced and About.
    EXPECT_TRUE(tabs[3].isSpacer);
    EXPECT_EQ(tabs[PreferencesStore::aboutTab].title, "About");
    EXPECT_TRUE(tabs[PreferencesStore::aboutTab].showsApplicationIcon);
}

} // namespace
