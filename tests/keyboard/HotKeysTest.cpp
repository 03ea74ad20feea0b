/*
 * Tests how HotKeys keeps each tool's shortcut: as JSON text holding a Carbon key code and
 * modifier bits under a settings key, registered with a fake hot-key service that stands in for
 * the system. Declaring a tool's name stores the default on first launch; a later setShortcut
 * overwrites it, and restart() rereads the same settings file to prove that stored and cleared
 * values outlive a launch. Further cases cover unreadable stored text, conversion between modifier
 * flags and Carbon bits, keys no keyboard has, pausing, and combinations held elsewhere.
 */
#include "app/KeyboardMonitor.h"
#include "keyboard/HotKeys.h"

#include "support/FakeHotKeyService.h"
#include "support/HotKeyDefaults.h"
#include "support/TestSettings.h"

#include "base/UserDefaults.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace solvandra;

namespace {

using test::controlOptionCommand;
using test::digitKeyCode;

class HotKeysTest : public ::testing::Test {
protected:
    // HotKeys is reached through static calls, so its registrations would otherwise carry over
    // into the next test.
    void TearDown() override { HotKeys::removeAll(); }

    static nlohmann::json storedJson(const QString& name)
    {
        const auto stored = UserDefaults::standard().object(HotKeys::settingsKey(name));
        if (!stored)
            return nullptr;
        // With exceptions turned off, malformed text parses to a discarded value, so a bad entry
        // fails the comparison instead of throwing.
        return nlohmann::json::parse(stored->toString().toStdString(), nullptr, false);
    }

    // Reopens the same settings file, as the next launch does.
    void restart() { UserDefaults::standard().usePath(settings.path()); }

    test::ScopedSettings settings;
    test::FakeHotKeyService service;
};

TEST_F(HotKeysTest, firstLaunchStoresTheSixDefaults)
{
    for (auto type : allCases<ToolType>()) {
        const int code = digitKeyCode(type);
        const auto name = hotkeyName(type);
        EXPECT_EQ(name.rawValue(), "shortcut." + QString::fromStdString(rawValue(type)));
        const auto json = storedJson(name.rawValue());
        // 6400 is control 4096 + option 2048 + command 256.
        EXPECT_EQ(json, (nlohmann::json{{"carbonKeyCode", code}, {"carbonModifiers", 6400}})) << rawValue(type);
        EXPECT_EQ(hotkeyCombo(type), KeyCombo(controlOptionCommand, code));
    }
}

TEST_F(HotKeysTest, aStoredShortcutSurvivesDeclarationAndRestart)
{
    // The first declaration stores the default, which setShortcut then overwrites.
    hotkeyName(ToolType::ruler);
    HotKeys::setShortcut("shortcut.ruler", HotKeyShortcut(0, modifier::shift | modifier::command));
    restart();

    // Declaring again after the restart must keep the stored value rather than write the default.
    hotkeyName(ToolType::ruler);
    // 768 is shift 512 + command 256.
    EXPECT_EQ(storedJson("shortcut.ruler"), (nlohmann::json{{"carbonKeyCode", 0}, {"carbonModifiers", 768}}));
    EXPECT_EQ(hotkeyCombo(ToolType::ruler), KeyCombo(modifier::shift | modifier::command, 0));
}

TEST_F(HotKeysTest, aClearedShortcutStaysClearedAfterRestart)
{
    HotKeys::onKeyUp(hotkeyName(ToolType::lens), [] {});
    ASSERT_TRUE(service.registrations.contains("shortcut.lens"));

    // setShortcut returns whether the shortcut ended up registered, and a cleared one registers
    // nothing.
    EXPECT_FALSE(HotKeys::setShortcut("shortcut.lens", std::nullopt));
    EXPECT_FALSE(service.registrations.contains("shortcut.lens"));
    restart();

    HotKeys::onKeyUp(hotkeyName(ToolType::lens), [] {});
    EXPECT_EQ(hotkeyCombo(ToolType::lens), std::nullopt);
    EXPECT_FALSE(service.registrations.contains("shortcut.lens"));
    // The settings key stays present, holding the cleared value, and that is what keeps the
    // default from returning.
    EXPECT_TRUE(UserDefaults::standard().contains(HotKeys::settingsKey("shortcut.lens")));
}

TEST_F(HotKeysTest, anUnreadableStoredValueGivesWayToTheDefault)
{
    // Not JSON, no fields, an array, a key code given as text, a negative, too large or fractional
    // key code, and truncated JSON: each must be rejected.
    const QString unreadable[] = {
        "garbage",
        "{}",
        "[18, 6400]",
        R"({"carbonKeyCode": "18", "carbonModifiers": 6400})",
        R"({"carbonKeyCode": -1, "carbonModifiers": 6400})",
        R"({"carbonKeyCode": 70000, "carbonModifiers": 6400})",
        R"({"carbonKeyCode": 18.5, "carbonModifiers": 6400})",
        R"({"carbonKeyCode": 18)",
    };
    for (const auto& text : unreadable) {
        // Each text overwrites the last one before it is read.
        UserDefaults::standard().set(HotKeys::settingsKey("shortcut.frame"), text);
        EXPECT_EQ(HotKeys::getShortcut("shortcut.frame"), std::nullopt) << text.toStdString();
        EXPECT_EQ(hotkeyCombo(ToolType::frame), KeyCombo(controlOptionCommand, 20)) << text.toStdString();
    }
}

TEST_F(HotKeysTest, modifiersConvertBetweenKeyEventFlagsAndCarbonBits)
{
    struct Case {
        ModifierFlags flags;
        int carbon;
    };
    const Case cases[] = {
        {modifier::command, 256},
        {modifier::shift, 512},
        {modifier::option, 2048},
        {modifier::control, 4096},
        {controlOptionCommand, 6400},
        {modifier::shift | modifier::command | modifier::capsLock | modifier::numericPad, 768},
    };
    for (const auto& c : cases) {
        const HotKeyShortcut shortcut(18, c.flags);
        EXPECT_EQ(shortcut.carbonModifiers(), c.carbon);
        // modifiers() keeps only the bits in KeyCombo::modifierMask, so in the last case caps lock
        // and the numeric pad drop out and 768 remains.
        EXPECT_EQ(shortcut.modifiers(), c.flags & KeyCombo::modifierMask);
        EXPECT_EQ(HotKeyShortcut::fromJsonText(shortcut.jsonText()), shortcut);
    }
    // Carbon bits we do not map (caps lock 1024, the right-hand variants) are dropped on reading.
    EXPECT_EQ(HotKeyShortcut::fromCarbon(18, 6400 | 1024 | 8192).carbonModifiers(), 6400);
}

TEST_F(HotKeysTest, aStoredKeyNoKeyboardHasGivesACombinationWithoutKey)
{
    HotKeys::onKeyUp(hotkeyName(ToolType::guide), [] {});
    // The shortcut is stored, but since key code 300 maps to no key it cannot be registered.
    HotKeys::setShortcut("shortcut.guide", HotKeyShortcut::fromCarbon(300, 256));

    EXPECT_EQ(hotkeyCombo(ToolType::guide), KeyCombo(modifier::command, std::nullopt));
    EXPECT_FALSE(service.registrations.contains("shortcut.guide"));
}

TEST_F(HotKeysTest, aNewShortcutTakesEffectForTheRegisteredAction)
{
    int runs = 0;
    HotKeys::onKeyUp(hotkeyName(ToolType::monocle), [&runs] { ++runs; });
    // release returns whether a registered combination matched, and a match runs the action.
    EXPECT_TRUE(service.release(KeyCombo(controlOptionCommand, digitKeyCode(ToolType::monocle))));
    EXPECT_EQ(runs, 1);

    EXPECT_TRUE(HotKeys::setShortcut("shortcut.monocle", HotKeyShortcut(46, modifier::option)));
    // The old combination was unregistered when the new one replaced it.
    EXPECT_FALSE(service.release(KeyCombo(controlOptionCommand, digitKeyCode(ToolType::monocle))));
    EXPECT_TRUE(service.release(KeyCombo(modifier::option, 46)));
    EXPECT_EQ(runs, 2);
}

TEST_F(HotKeysTest, pausingReleasesEveryHotKeyUntilResumed)
{
    HotKeys::onKeyUp(hotkeyName(ToolType::lens), [] {});
    HotKeys::onKeyUp(hotkeyName(ToolType::ruler), [] {});

    HotKeys::setPaused(true);
    EXPECT_TRUE(service.registrations.empty());
    // Resuming registers both hot keys again.
    HotKeys::setPaused(false);
    EXPECT_EQ(service.registrations.size(), 2u);
}

TEST_F(HotKeysTest, aCombinationHeldElsewhereIsStoredButNotRegistered)
{
    HotKeys::onKeyUp(hotkeyName(ToolType::crosshair), [] {});
    service.takenElsewhere.push_back(KeyCombo(modifier::command, 12));

    EXPECT_FALSE(HotKeys::setShortcut("shortcut.crosshair", HotKeyShortcut(12, modifier::command)));
    EXPECT_FALSE(service.registrations.contains("shortcut.crosshair"));
    // The combination is kept in the settings even though the service refused it.
    EXPECT_EQ(hotkeyCombo(ToolType::crosshair), KeyCombo(modifier::command, 12));
}

} // namespace
