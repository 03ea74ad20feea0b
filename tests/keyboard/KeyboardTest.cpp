/*
 * Checks the Keyboard lookups between key names, key codes and labels. Parse names map to codes
 * without regard to case, and codes map to display labels. Keys with a fixed label keep it
 * whatever the layout says, while other keys show the first UTF-16 unit of the current layout's
 * output. Each test starts on the US layout, and the fixture restores it after tests that install
 * a table layout.
 */
#include "KeyboardTestLayouts.h"

using namespace solvandra;
using Keyboard_ = test::UsLayoutTest;

namespace {
// Wraps a UTF-8 literal so rows can hold labels with symbols such as ⏎ as optional strings.
std::optional<QString> utf8(const char* text) { return QString::fromUtf8(text); }
} // namespace

TEST_F(Keyboard_, NamesAndLabelsOfKeys)
{
    // A null code means the name is not accepted; the label is checked only for names that give a
    // code.
    struct Row {
        const char* name;
        std::optional<std::uint16_t> code;
        std::optional<QString> label;
    };
    // Only parse names are accepted, in any case. Labels such as Num 5, Pg Up and ⏎, the short
    // form Esc and the empty name give no code.
    const Row rows[] = {
        {"Escape", 53, utf8("ESC")},
        {"Esc", std::nullopt, {}},
        {"Keypad5", 87, utf8("Num 5")},
        {"Num 5", std::nullopt, {}},
        {"F5", 96, utf8("F5")},
        {"Help", 114, utf8("Help")},
        {"pAgEuP", 116, utf8("Pg Up")},
        {"Pg Up", std::nullopt, {}},
        {"Enter", 36, utf8("⏎")},
        {"KeypadEnter", 76, utf8("Num ⏎")},
        {"⏎", std::nullopt, {}},
        {"a", 0, utf8("a")},
        {"A", 0, utf8("a")},
        {"5", 23, utf8("5")},
        {",", 43, utf8(",")},
        {"Space", 49, utf8("Space")},
        {"", std::nullopt, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto code = Keyboard::keyCode(QString::fromUtf8(row.name));
        EXPECT_EQ(code, row.code);
        if (code) {
            EXPECT_EQ(Keyboard::displayName(*code), row.label);
        }
    }
}

// Both name tables hold an entry for each of the 128 codes. namedKeys holds 32 entries and
// keyLabels 53. Code 200 lies beyond the tables and has no label.
TEST_F(Keyboard_, MapsCoverEveryCodeBelow128)
{
    const auto& display = Keyboard::displayKeyNames();
    const auto& parse = Keyboard::parseKeyNames();
    EXPECT_EQ(display.size(), 128u);
    EXPECT_EQ(parse.size(), 128u);
    EXPECT_EQ(Keyboard::namedKeys().size(), 32u);
    EXPECT_EQ(Keyboard::keyLabels().size(), 53u);
    EXPECT_EQ(parse.at(53), "Escape");
    EXPECT_EQ(display.at(53), "ESC");
    EXPECT_EQ(parse.at(122), "F1");
    EXPECT_EQ(Keyboard::displayName(200), std::nullopt);
    // A key the layout leaves empty (the left shift key) shows as the one character U+0000.
    EXPECT_EQ(Keyboard::displayName(56), QString(QChar(0)));
}

// Layout output is cut to its first UTF-16 unit, so ab becomes a. An emoji starts with a lone
// surrogate and gives no character. A key the table lacks gives empty output, which shows as
// U+0000.
TEST_F(Keyboard_, LayoutCharactersKeepOnlyTheFirstUnit)
{
    Keyboard::useLayoutProvider(std::make_shared<test::TableKeyLayout>(std::map<std::uint16_t, QString>{
        {0, QString::fromUtf8("q")},
        {1, QString::fromUtf8("ab")},
        {2, QString::fromUtf8("😀")},
        {18, QString::fromUtf8("&")},
    }));
    EXPECT_EQ(Keyboard::character(0), "q");
    EXPECT_EQ(Keyboard::character(1), "a");
    EXPECT_EQ(Keyboard::character(2), std::nullopt);
    EXPECT_EQ(Keyboard::character(3), QString(QChar(0)));
    EXPECT_EQ(Keyboard::displayName(18), "&");
    // keyCode matches a letter to the layout's character without regard to case, so Q finds code
    // 0, which outputs q.
    EXPECT_EQ(Keyboard::keyCode("Q"), 0);
    EXPECT_EQ(Keyboard::keyCode("&"), 18);
    // The surrogate key's label is empty: it is not shown, and only the empty text names it.
    EXPECT_EQ(Keyboard::displayName(2), std::nullopt);
    EXPECT_EQ(Keyboard::keyCode(""), 2);
    // Code 53 keeps its fixed label ESC even though the installed table has no entry for it.
    EXPECT_EQ(Keyboard::displayName(53), "ESC");
}

// Modifier words match whole and in any case, and synonyms map to one flag. Hyper, the empty word
// and a trailing space give nothing.
TEST_F(Keyboard_, ModifierWords)
{
    const std::pair<const char*, std::optional<ModifierFlags>> rows[] = {
        {"cMd", modifier::command},
        {"Command", modifier::command},
        {"SHIFT", modifier::shift},
        {"alt", modifier::option},
        {"Option", modifier::option},
        {"ctrl", modifier::control},
        {"Control", modifier::control},
        {"Caps", modifier::capsLock},
        {"capslock", modifier::capsLock},
        {"Hyper", std::nullopt},
        {"", std::nullopt},
        {"Cmd ", std::nullopt},
    };
    for (const auto& [word, flags] : rows)
        EXPECT_EQ(Keyboard::modifierFlags(word), flags) << word;
}
