/*
 * Checks the essential shortcuts: the four categories and the actions each one lists, exact-case
 * lookup of action names, each action's description, and the key combinations shown for it. Menu
 * actions take their combinations from the bundle's shortcut file. The global toggles read
 * whatever hot key is stored when the call is made, so those tests run with scoped settings and a
 * fake hot key service, and clear every hot key afterwards.
 */
#include "shortcuts/EssentialShortcuts.h"

#include "keyboard/HotKeys.h"
#include "support/FakeHotKeyService.h"
#include "support/HotKeyDefaults.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace solvandra;
using Action = EssentialShortcuts::ShortcutAction;

namespace {

// Turns a braced list of C strings into the vector of std::string that the catalogue returns, so
// the results compare directly with EXPECT_EQ.
std::vector<std::string> texts(std::initializer_list<const char*> values) { return {values.begin(), values.end()}; }

TEST(EssentialShortcutsTest, categoriesListTheirActionsInDisplayOrder)
{
    EXPECT_EQ(EssentialShortcuts::allCategoryRawValues(),
              texts({"tools", "windows", "displayBehavior", "globalHotkeys"}));
    EXPECT_EQ(EssentialShortcuts::actions("displayBehavior"), texts({"cycleColorTheme", "cycleMode"}));
    EXPECT_EQ(EssentialShortcuts::actions("windows"),
              texts({"closeWindow", "toggleToolPalette", "toggleShortcutViewer", "openPreferences"}));
    EXPECT_EQ(EssentialShortcuts::actions("tools")->back(), "resetActiveTool");
    // Category lookup is case-sensitive, and an unknown or empty name gives no list at all rather
    // than an empty one.
    EXPECT_EQ(EssentialShortcuts::actions("Tools"), std::nullopt);
    EXPECT_EQ(EssentialShortcuts::actions(""), std::nullopt);

    // Every one of the nineteen actions is shown exactly once.
    std::multiset<std::string> shown;
    // A multiset keeps duplicates, so an action listed in two categories pushes the size above
    // nineteen and its count above one.
    for (const auto& category : EssentialShortcuts::allCategoryRawValues()) {
        const auto actions = EssentialShortcuts::actions(category);
        ASSERT_TRUE(actions) << category;
        shown.insert(actions->begin(), actions->end());
    }
    EXPECT_EQ(shown.size(), 19u);
    // Requiring a count of one for every enumerated action also catches an action that no category
    // lists.
    for (auto action : allCases<Action>())
        EXPECT_EQ(shown.count(rawValue(action)), 1u) << rawValue(action);
}

TEST(EssentialShortcutsTest, actionsComeFromTheirExactCaseNamesOnly)
{
    EXPECT_EQ(fromRawValue<Action>("globalToggleCrosshair"), Action::globalToggleCrosshair);
    EXPECT_EQ(fromRawValue<Action>("OpenLens"), std::nullopt);
    EXPECT_EQ(fromRawValue<Action>("openlens"), std::nullopt);
}

TEST(EssentialShortcutsTest, descriptionsFollowTheToolCatalogue)
{
    EXPECT_EQ(EssentialShortcuts::description(Action::openLens), "Open Lens (up to 2 instances)");
    EXPECT_EQ(EssentialShortcuts::description(Action::openRuler), "Open Ruler (up to 4 instances)");
    EXPECT_EQ(EssentialShortcuts::description(Action::cycleMode), "Cycle between Light & Dark modes");
    EXPECT_EQ(EssentialShortcuts::description(Action::globalToggleGuide), "Toggle Guide");
    for (auto action : allCases<Action>())
        EXPECT_FALSE(EssentialShortcuts::description(action).isEmpty()) << rawValue(action);
}

TEST(EssentialShortcutsTest, menuActionsShowTheCombinationsOfTheBundleFile)
{
    EXPECT_EQ(EssentialShortcuts::keyCombos(Action::openLens), std::vector<KeyCombo>{*KeyCombo::fromString("Cmd+1")});
    // Bound twice in the file: both show.
    auto close = EssentialShortcuts::keyCombos(Action::closeWindow);
    ASSERT_EQ(close.size(), 2u);
    EXPECT_NE(std::find(close.begin(), close.end(), *KeyCombo::fromString("Cmd+W")), close.end());
    EXPECT_NE(std::find(close.begin(), close.end(), *KeyCombo::fromString("Escape")), close.end());
}

class EssentialHotkeysTest : public ::testing::Test {
protected:
    // Removes every hot key after each test so that a key set in one test does not reach the next.
    void TearDown() override { HotKeys::removeAll(); }
    test::ScopedSettings settings;
    test::FakeHotKeyService service;
};

TEST_F(EssentialHotkeysTest, globalTogglesShowTheHotKeyAsStoredNow)
{
    EXPECT_EQ(EssentialShortcuts::keyCombos(Action::globalToggleMonocle),
              std::vector<KeyCombo>{KeyCombo(test::controlOptionCommand, test::digitKeyCode(ToolType::monocle))});

    // The catalogue reads the stored hot key on each call, so the new key code and modifier show
    // at once; clearing the key with no value leaves the toggle with no combination.
    HotKeys::setShortcut("shortcut.monocle", HotKeyShortcut(46, modifier::option));
    EXPECT_EQ(EssentialShortcuts::keyCombos(Action::globalToggleMonocle),
              std::vector<KeyCombo>{KeyCombo(modifier::option, 46)});

    HotKeys::setShortcut("shortcut.lens", std::nullopt);
    EXPECT_TRUE(EssentialShortcuts::keyCombos(Action::globalToggleLens).empty());
}

} // namespace
