/*
 * Checks how KeyCombo turns shortcut text and key events into combinations of modifier flags and
 * an optional key code, and how it describes them. Each test runs on the US layout fixture, so
 * text-to-code lookups and descriptions use US key outputs unless a test installs another layout
 * provider. The fixture's TearDown puts the US layout back. Parsed text and translated events have
 * to meet as equal keys, and the hash-table lookup test depends on that.
 */
#include "KeyboardTestLayouts.h"

#include "keyboard/KeyCombo.h"

#include <unordered_map>

using namespace solvandra;
using KeyCombo_ = test::UsLayoutTest;

namespace {
// Short aliases keep the rows readable; combinations are built by or-ing these flags.
constexpr ModifierFlags cmd = modifier::command;
constexpr ModifierFlags shift = modifier::shift;
constexpr ModifierFlags option = modifier::option;
constexpr ModifierFlags control = modifier::control;
constexpr ModifierFlags caps = modifier::capsLock;
} // namespace

TEST_F(KeyCombo_, ParsesShortcutTexts)
{
    // A null combo means the text must be rejected; description is checked only when parsing
    // succeeds.
    struct Row {
        const char* text;
        std::optional<KeyCombo> combo;
        const char* description;
    };
    // Modifier words match in any case and any order, and the comma works as a key name. An
    // unknown word such as Hyper is dropped without failing the parse. In A+B only the last part
    // gives the key, 11. With no modifier symbols, as for Keypad5 or Caps+A, the description
    // starts with a bare space. A trailing plus, spaces around the plus, a bare modifier, the
    // empty text and the word Plus give no combination.
    const Row rows[] = {
        {"Cmd+Shift+A", KeyCombo(cmd | shift, 0), "⇧ ⌘ A"},
        {"shift+cmd+a", KeyCombo(cmd | shift, 0), "⇧ ⌘ A"},
        {"A+B", KeyCombo(0, 11), " B"},
        {"Ctrl+Hyper+A", KeyCombo(control, 0), "⌃ A"},
        {"Option+Space", KeyCombo(option, 49), "⌥ SPACE"},
        {"Keypad5", KeyCombo(0, 87), " NUM 5"},
        {"Caps+A", KeyCombo(caps, 0), " A"},
        {"control+alt+shift+command+left", KeyCombo(control | option | shift | cmd, 123), "⌃ ⌥ ⇧ ⌘ ←"},
        {"Cmd+,", KeyCombo(cmd, 43), "⌘ ,"},
        {"Cmd", std::nullopt, ""},
        {"Cmd+", std::nullopt, ""},
        {"Cmd + A", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"Cmd+Plus", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        // Tags any failure with the text being parsed, since every row shares one loop.
        SCOPED_TRACE(row.text);
        const auto combo = KeyCombo::fromString(QString::fromUtf8(row.text));
        // ASSERT ends the test at a wrong parse, before a description is compared for a
        // combination that was not expected.
        ASSERT_EQ(combo, row.combo);
        // Rejected texts have no description to compare.
        if (combo) {
            EXPECT_EQ(combo->description(), QString::fromUtf8(row.description));
        }
    }
}

// Caps lock takes part in equality but not in the hash, so Caps+A and plain A fall in the same
// bucket yet stay distinct keys.
TEST_F(KeyCombo_, CapsLockSharesTheHashButNotEquality)
{
    const auto withCaps = KeyCombo::fromString("Caps+A");
    const auto plain = KeyCombo::fromString("A");
    ASSERT_TRUE(withCaps && plain);
    EXPECT_NE(*withCaps, *plain);
    EXPECT_EQ(std::hash<KeyCombo>{}(*withCaps), std::hash<KeyCombo>{}(*plain));
    // Caps lock never comes from an event, so such a shortcut never fires.
    EXPECT_NE(KeyCombo::fromEvent({0, caps, false, false}), *withCaps);
    // The event with caps held equals plain A, so the caps flag is removed from event
    // combinations.
    EXPECT_EQ(KeyCombo::fromEvent({0, caps, false, false}), *plain);
}

TEST_F(KeyCombo_, FromKeyEvents)
{
    // A modifier-only change: command and no key, matching no parsed text.
    const KeyCombo flagsOnly = KeyCombo::fromEvent({55, cmd, true, false});
    // For a modifier change the event's code, 55 here, is dropped, leaving no key code.
    EXPECT_EQ(flagsOnly.keyCode, std::nullopt);
    EXPECT_EQ(flagsOnly.modifiers, cmd);
    // With no key the description ends in the space after the modifier symbol.
    EXPECT_EQ(flagsOnly.description(), QString::fromUtf8("⌘ "));
    EXPECT_NE(flagsOnly, *KeyCombo::fromString("Cmd+Escape"));

    // Arrow keys report the numeric-pad flag; it never reaches the combination.
    EXPECT_EQ(KeyCombo::fromEvent({123, shift | modifier::numericPad, false, false}),
              *KeyCombo::fromString("Shift+Left"));
    // A key-up event on code 87 still equals Keypad5, so the release flag plays no part in the
    // combination.
    EXPECT_EQ(KeyCombo::fromEvent({87, modifier::numericPad, false, true}), *KeyCombo::fromString("Keypad5"));
    // The flag tells the keypad 5 from the row 5, though both texts name the digit.
    EXPECT_TRUE(KeyCombo::fromString("Keypad5")->isKeypadCharacter);
    EXPECT_FALSE(KeyCombo::fromString("5")->isKeypadCharacter);
}

TEST_F(KeyCombo_, LooksUpAnEventInATableOfParsedTexts)
{
    // Keys are parsed texts and lookups use translated events; at() throws when an event finds no
    // entry, which fails the test.
    std::unordered_map<KeyCombo, int> table{{*KeyCombo::fromString("Cmd+Shift+A"), 1}, {*KeyCombo::fromString("A"), 2}};
    EXPECT_EQ(table.at(KeyCombo::fromEvent({0, cmd | shift, false, false})), 1);
    EXPECT_EQ(table.at(KeyCombo::fromEvent({0, 0, false, false})), 2);
    // Command alone over A matches neither entry, because modifiers must match exactly, not as a
    // subset.
    EXPECT_EQ(table.count(KeyCombo::fromEvent({0, cmd, false, false})), 0u);
}

TEST_F(KeyCombo_, CheatSheetParts)
{
    // The words come in the fixed order control, option, shift, command, whatever the order in the
    // text, followed by the key's label.
    const auto [words, key] = KeyCombo::fromString("Cmd+Ctrl+Shift+Option+PageUp")->modifierDescriptions();
    EXPECT_EQ(words, (QStringList{"control", "option", "shift", "command"}));
    EXPECT_EQ(key, "Pg Up");
    // Caps lock yields no word, and the letter's label is the layout's lowercase output.
    const auto [capsWords, letter] = KeyCombo::fromString("Caps+Q")->modifierDescriptions();
    EXPECT_TRUE(capsWords.isEmpty());
    EXPECT_EQ(letter, "q");
    // With no key code the key part is empty.
    EXPECT_EQ(KeyCombo(cmd, std::nullopt).modifierDescriptions().second, "");
}

TEST_F(KeyCombo_, DescriptionFollowsTheLayout)
{
    // Installs a three-key layout where code 18 outputs &, code 0 outputs q and code 12 outputs a.
    // The fixture restores the US layout afterwards.
    Keyboard::useLayoutProvider(
        std::make_shared<test::TableKeyLayout>(std::map<std::uint16_t, QString>{{18, "&"}, {0, "q"}, {12, "a"}}));
    // The description takes the key's label from the current layout.
    EXPECT_EQ(KeyCombo(cmd, 18).description(), QString::fromUtf8("⌘ &"));
    // On AZERTY the text "A" names the key that shows a (code 12).
    EXPECT_EQ(KeyCombo::fromString("Cmd+A"), KeyCombo(cmd, 12));
}

// displayText, unlike description, names modifiers and keys in words joined by plus.
TEST_F(KeyCombo_, DisplayTextNamesTheKeysPressedHere)
{
    // Command is Ctrl, option Alt, control Super, in that order, then Shift and the key.
    const std::pair<const char*, const char*> cases[] = {
        {"Ctrl+Option+Cmd+1", "Ctrl+Alt+Super+1"},
        {"Cmd+Shift+A", "Ctrl+Shift+A"},
        {"Option+Space", "Alt+Space"},
        {"Shift+Control+Option+Command+PageUp", "Ctrl+Alt+Super+Shift+Page Up"},
        {"Escape", "Esc"},
        // Keys shown elsewhere by a symbol carry the word on a PC keyboard's key.
        {"Shift+Backspace", "Shift+Backspace"},
        {"Cmd+Delete", "Ctrl+Delete"},
        {"Option+Enter", "Alt+Enter"},
        {"Left", "Left"},
        {"KeypadEnter", "Num Enter"},
        {"Help", "Insert"},
        {"Cmd+Keypad5", "Ctrl+Num 5"},
    };
    // The streamed text names the failing row in the message.
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(KeyCombo::fromString(text)->displayText().toStdString(), shown) << text;
    // With no key the text ends at the last modifier, without a trailing plus.
    EXPECT_EQ(KeyCombo(modifier::command | modifier::option, std::nullopt).displayText(), "Ctrl+Alt");
}
