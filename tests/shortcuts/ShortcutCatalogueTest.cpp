/*
 * Checks the shortcut catalogue of each tool and of the essentials against the tools' own action
 * enumerations. It covers the categories in order with their titles, exact identifier lookup, that
 * every category lists described actions and that together they list each action once, and the key
 * combinations. Each tool's full set of action identifiers is read from the raw value table of its
 * store's action enumeration, chosen by a switch over the tool type.
 */
#include "shortcuts/ShortcutCatalogue.h"

#include "SolvandraTool/ToolMetadata.h"
#include "keyboard/HotKeys.h"
#include "support/FakeHotKeyService.h"
#include "support/HotKeyDefaults.h"
#include "support/TestSettings.h"
#include "tools/crosshair/CrosshairStore.h"
#include "tools/frame/FrameStore.h"
#include "tools/guide/GuideToolStore.h"
#include "tools/lens/LensStore.h"
#include "tools/monocle/MonocleStore.h"
#include "tools/ruler/RulerStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace solvandra;

namespace {

using Texts = std::vector<std::string>;

// Every action identifier of a tool, from its own enumeration.
template <class Action> std::set<std::string> allActionIDs()
{
    // A set drops repeats. The identifiers come from the raw spellings in the enumeration's table,
    // not from the catalogue under test.
    std::set<std::string> ids;
    for (const auto& [action, raw] : RawValues<Action>::table)
        ids.emplace(raw);
    return ids;
}

std::set<std::string> toolActionIDs(ToolType type)
{
    // Maps a tool type to its store's action enumeration. A value outside these cases gives an
    // empty set, which fails the equality check that uses it.
    switch (type) {
    case ToolType::lens:
        return allActionIDs<LensStore::ShortcutAction>();
    case ToolType::ruler:
        return allActionIDs<RulerStore::ShortcutAction>();
    case ToolType::frame:
        return allActionIDs<FrameStore::ShortcutAction>();
    case ToolType::guide:
        return allActionIDs<GuideToolStore::ShortcutAction>();
    case ToolType::monocle:
        return allActionIDs<MonocleStore::ShortcutAction>();
    case ToolType::crosshair:
        return allActionIDs<CrosshairStore::ShortcutAction>();
    }
    return {};
}

} // namespace

TEST(ShortcutCatalogue, EachToolListsItsCategoriesInOrderWithTheirTitles)
{
    // For each tool, the category identifiers in their listed order, each paired with the title
    // the catalogue must show; the Guide's titles do not follow their identifiers word for word.
    const std::map<ToolType, std::vector<std::pair<std::string, QString>>> expected{
        {ToolType::lens,
         {{"colorManagement", "Color Management"},
          {"copyingToClipboard", "Copying to Clipboard"},
          {"zooming", "Zooming"},
          {"displayBehavior", "Display Behavior"},
          {"pixelMovement", "Pixel Movement"},
          {"windowMovement", "Window Movement"},
          {"windowSizing", "Window Sizing"}}},
        {ToolType::ruler,
         {{"displayBehavior", "Display Behavior"},
          {"rotation", "Rotation"},
          {"sizing", "Sizing"},
          {"movement", "Movement"}}},
        {ToolType::frame,
         {{"gridControl", "Grid Control"},
          {"displayBehavior", "Display Behavior"},
          {"copyingSnapshot", "Copying Snapshot"},
          {"windowMovement", "Window Movement"},
          {"windowSizing", "Window Sizing"}}},
        {ToolType::guide,
         {{"guideManagement", "Guide management"},
          {"displayBehavior", "Display Behavior"},
          {"guideMovement", "Selected Guide movement"}}},
        {ToolType::monocle,
         {{"displayBehavior", "Display Behavior"},
          {"shadeManagement", "Shade Management"},
          {"mouseMovement", "Mouse Movement"},
          {"windowMovement", "Window Movement"}}},
        {ToolType::crosshair,
         {{"displayBehavior", "Display Behavior"}, {"movement", "Movement"}, {"measurement", "Measurement"}}},
    };
    for (const auto& [type, categories] : expected) {
        SCOPED_TRACE(rawValue(type));
        const auto& catalogue = ShortcutCatalogue::of(type);
        Texts ids;
        for (const auto& [id, title] : categories) {
            ids.push_back(id);
            EXPECT_EQ(catalogue.categoryTitle(id), title) << id;
        }
        // The identifiers gathered in order from the expected list must match the catalogue's list
        // exactly, so an extra, missing or reordered category fails.
        EXPECT_EQ(catalogue.shortcutCategoryIDs(), ids);
    }

    // The essentials have the same four categories as EssentialShortcuts, here checked with their
    // titles.
    const auto& essentials = ShortcutCatalogue::essentials();
    EXPECT_EQ(essentials.shortcutCategoryIDs(), (Texts{"tools", "windows", "displayBehavior", "globalHotkeys"}));
    EXPECT_EQ(essentials.categoryTitle("tools"), "Tools");
    EXPECT_EQ(essentials.categoryTitle("windows"), "Windows");
    EXPECT_EQ(essentials.categoryTitle("displayBehavior"), "Display Behavior");
    EXPECT_EQ(essentials.categoryTitle("globalHotkeys"), "Global Hotkeys");
}

TEST(ShortcutCatalogue, IdentifiersMatchExactlyAndUnknownOnesGiveNothing)
{
    const auto& frame = ShortcutCatalogue::of(ToolType::frame);
    // The Ruler's "sizing" is no Frame category; the Frame has "windowSizing".
    EXPECT_EQ(frame.shortcutActionIDs("sizing"), std::nullopt);
    // An unknown category gives an empty title, while asking for its actions gives no value at
    // all.
    EXPECT_EQ(frame.categoryTitle("sizing"), "");
    EXPECT_TRUE(ShortcutCatalogue::of(ToolType::ruler).shortcutActionIDs("sizing").has_value());

    // Every tool has a displayBehavior category, and a different capitalisation or an empty
    // identifier finds nothing.
    for (auto type : allCases<ToolType>()) {
        const auto& catalogue = ShortcutCatalogue::of(type);
        EXPECT_TRUE(catalogue.shortcutActionIDs("displayBehavior").has_value()) << rawValue(type);
        EXPECT_EQ(catalogue.shortcutActionIDs("DisplayBehavior"), std::nullopt) << rawValue(type);
        EXPECT_EQ(catalogue.categoryTitle("displaybehavior"), "") << rawValue(type);
        EXPECT_EQ(catalogue.shortcutActionIDs(""), std::nullopt) << rawValue(type);
    }
    const auto& lens = ShortcutCatalogue::of(ToolType::lens);
    EXPECT_FALSE(lens.actionDescription("togglePixelGrid").isEmpty());
    EXPECT_EQ(lens.actionDescription("TogglePixelGrid"), "");
    // An unknown action has no combinations as well as no description.
    EXPECT_TRUE(lens.keyCombos("TogglePixelGrid").empty());
    // An action of another tool is not the Lens's.
    EXPECT_EQ(lens.actionDescription("rotateCWToRightAngle"), "");

    const auto& essentials = ShortcutCatalogue::essentials();
    EXPECT_EQ(essentials.shortcutActionIDs("Tools"), std::nullopt);
    EXPECT_EQ(essentials.categoryTitle("tool"), "");
    // Action lookup in the essentials is case-sensitive too.
    EXPECT_EQ(essentials.actionDescription("openlens"), "");
    EXPECT_TRUE(essentials.keyCombos("openlens").empty());
    EXPECT_EQ(essentials.shortcutActionIDs("windows"),
              (Texts{"closeWindow", "toggleToolPalette", "toggleShortcutViewer", "openPreferences"}));
}

TEST(ShortcutCatalogue, TheCategoriesOfAToolListEachOfItsActionsOnceWithADescription)
{
    for (auto type : allCases<ToolType>()) {
        SCOPED_TRACE(rawValue(type));
        const auto& catalogue = ShortcutCatalogue::of(type);
        // A multiset keeps repeats, so comparing its size with the set of identifiers catches an
        // action listed in two categories.
        std::multiset<std::string> listed;
        for (const auto& category : catalogue.shortcutCategoryIDs()) {
            const auto actions = catalogue.shortcutActionIDs(category);
            ASSERT_TRUE(actions.has_value()) << category;
            // A category with no actions fails, and so does any listed action without a
            // description.
            EXPECT_FALSE(actions->empty()) << category;
            listed.insert(actions->begin(), actions->end());
            for (const auto& action : *actions)
                EXPECT_FALSE(catalogue.actionDescription(action).isEmpty()) << action;
        }
        const auto all = toolActionIDs(type);
        // Equal sets mean no tool action is missing from every category and no listed identifier
        // is foreign to the tool.
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), all);
        EXPECT_EQ(listed.size(), all.size()); // none twice
    }
}

TEST(ShortcutCatalogue, KeyCombinationsComeFromTheToolsShortcutFile)
{
    const auto& lens = ShortcutCatalogue::of(ToolType::lens);
    EXPECT_EQ(lens.keyCombos("togglePixelGrid"), std::vector<KeyCombo>{*KeyCombo::fromString("G")});
    EXPECT_EQ(lens.keyCombos("copySnapshotToClipboard"), std::vector<KeyCombo>{*KeyCombo::fromString("Shift+Cmd+C")});
    // Bound twice: both, as the tool's table holds them.
    auto frozen = lens.keyCombos("toggleFrozenFrame");
    // Sorted by key code because the order of a doubly bound action's combinations is not part of
    // what is checked.
    std::sort(frozen.begin(), frozen.end(), [](const KeyCombo& a, const KeyCombo& b) { return a.keyCode < b.keyCode; });
    EXPECT_EQ(frozen, (std::vector<KeyCombo>{*KeyCombo::fromString("F"), *KeyCombo::fromString("Space")}));

    EXPECT_EQ(ShortcutCatalogue::of(ToolType::frame).keyCombos("cycleMode").size(), 1u);
    EXPECT_EQ(ShortcutCatalogue::essentials().keyCombos("toggleShortcutViewer"),
              std::vector<KeyCombo>{*KeyCombo::fromString("Cmd+U")});
}

TEST(ShortcutCatalogue, TheEssentialsGlobalTogglesShowTheHotKeyStoredNow)
{
    // Runs against scoped settings and a fake hot key service, and every hot key is removed at the
    // end.
    test::ScopedSettings settings;
    test::FakeHotKeyService service;
    const auto& essentials = ShortcutCatalogue::essentials();
    // With nothing stored, the toggle shows the default from the test helpers: the control, option
    // and command modifiers with the digit key for the Ruler's tool type.
    EXPECT_EQ(essentials.keyCombos("globalToggleRuler"),
              std::vector<KeyCombo>{KeyCombo(test::controlOptionCommand, test::digitKeyCode(ToolType::ruler))});

    HotKeys::setShortcut("shortcut.ruler", HotKeyShortcut(40, modifier::command | modifier::shift)); // K
    EXPECT_EQ(essentials.keyCombos("globalToggleRuler"),
              std::vector<KeyCombo>{KeyCombo(modifier::command | modifier::shift, 40)});

    // A cleared hot key leaves no combination, but the description stays.
    HotKeys::setShortcut("shortcut.ruler", std::nullopt);
    EXPECT_TRUE(essentials.keyCombos("globalToggleRuler").empty());
    EXPECT_EQ(essentials.actionDescription("globalToggleRuler"), "Toggle Ruler from any application");
    HotKeys::removeAll();
}
