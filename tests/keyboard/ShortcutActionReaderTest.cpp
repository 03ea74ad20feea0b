/*
 * Checks how ShortcutActionReader turns a JSON object of shortcut texts and action names into a
 * table from KeyCombo to an enum action. RawValues tables give each enum value its name. The
 * fixture points the main bundle's resource directory at a fresh temporary directory, so the
 * reader finds files made with writeResource. Standard output is captured there, which is where
 * the reader reports bad entries. Good entries survive beside bad ones, but a file that fails to
 * read as a whole gives an empty table and no output.
 */
#include "KeyboardTestLayouts.h"

#include "keyboard/ShortcutActionReader.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace solvandra {
// Actions for the test files. Names must match exactly, so CycleLayout is rejected.
enum class ReaderAction { cycleLayout, zoomIn, zoomOut };
template <> struct RawValues<ReaderAction> {
    static constexpr std::array<std::pair<ReaderAction, std::string_view>, 3> table{{
        {ReaderAction::cycleLayout, "cycleLayout"},
        {ReaderAction::zoomIn, "zoomIn"},
        {ReaderAction::zoomOut, "zoomOut"},
    }};
};
} // namespace solvandra

using namespace solvandra;

namespace {

class ShortcutActionReader_ : public test::UsLayoutTest {
protected:
    // The base SetUp runs first so the US layout is in place before any text is parsed; the test
    // stops if the temporary directory could not be made.
    void SetUp() override
    {
        test::UsLayoutTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        Bundle::main().useResourceDirectory(resources.path());
    }

    // An ASSERT inside this void helper returns only from the helper, not from the test.
    void writeResource(const QString& fileName, const QByteArray& contents)
    {
        QFile file(QDir(resources.path()).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // The table and whatever the read wrote to standard output, line by line, sorted (the
    // entries are visited in no defined order).
    std::pair<ShortcutTable<ReaderAction>, QStringList> readCapturingOutput(const QString& name)
    {
        ::testing::internal::CaptureStdout();
        // Reads while standard output is captured, then splits what was captured into nonempty
        // lines.
        auto table = ShortcutActionReader::read<ReaderAction>(name);
        QStringList lines =
            QString::fromStdString(::testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
        lines.sort();
        return {std::move(table), lines};
    }

    // QTemporaryDir removes the directory and its files when the fixture is destroyed.
    QTemporaryDir resources;
};

} // namespace

// Each rejected entry prints one line naming its text and action. Cmd+ and Cmd + A fail to parse,
// Shift has no key, Cmd+L names an unknown action, and Cmd+Hyper fails both ways. The three valid
// entries survive, with = on code 24 and Keypad5 on 87.
TEST_F(ShortcutActionReader_, ReportsEachBadEntryAndKeepsTheGoodOnes)
{
    writeResource("kbdtest-bad.shortcuts.json", R"({
        "Cmd+": "cycleLayout",
        "Shift": "cycleLayout",
        "Cmd+L": "CycleLayout",
        "Cmd+Hyper": "nothing",
        "Cmd + A": "zoomIn",
        "Cmd+Shift+L": "cycleLayout",
        "=": "zoomIn",
        "Keypad5": "zoomOut"
    })");
    const auto [table, lines] = readCapturingOutput("kbdtest-bad.shortcuts");
    EXPECT_EQ(lines,
              (QStringList{
                  "Invalid Shortcut or Action for Cmd + A: zoomIn",
                  "Invalid Shortcut or Action for Cmd+: cycleLayout",
                  "Invalid Shortcut or Action for Cmd+Hyper: nothing",
                  "Invalid Shortcut or Action for Cmd+L: CycleLayout",
                  "Invalid Shortcut or Action for Shift: cycleLayout",
              }));
    const ShortcutTable<ReaderAction> expected{
        {KeyCombo(modifier::command | modifier::shift, 37), ReaderAction::cycleLayout},
        {KeyCombo(0, 24), ReaderAction::zoomIn},
        {KeyCombo(0, 87), ReaderAction::zoomOut},
    };
    EXPECT_EQ(table, expected);
}

// Each of these files makes the whole read fail: a value that is not a string, a top-level array,
// broken JSON, an empty file and a missing file. readMap gives nullopt, read gives an empty table,
// and nothing is printed. The one bad value also discards the valid Cmd+L entry.
TEST_F(ShortcutActionReader_, UnreadableFilesGiveAnEmptyTableSilently)
{
    writeResource("kbdtest-number.shortcuts.json", R"({"Cmd+L": "cycleLayout", "L": 3})");
    writeResource("kbdtest-array.shortcuts.json", R"(["Cmd+L", "cycleLayout"])");
    writeResource("kbdtest-broken.shortcuts.json", R"({"Cmd+L": "cycleLayout")");
    writeResource("kbdtest-empty.shortcuts.json", "");
    for (const char* name : {"kbdtest-number.shortcuts", "kbdtest-array.shortcuts", "kbdtest-broken.shortcuts",
                             "kbdtest-empty.shortcuts", "kbdtest-missing.shortcuts"}) {
        SCOPED_TRACE(name);
        const auto [table, lines] = readCapturingOutput(name);
        EXPECT_TRUE(table.empty());
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_EQ(ShortcutActionReader::readMap(name), std::nullopt);
    }
}

// The .json suffix is optional in the name. Two texts that parse to equal combinations leave one
// entry, and which action wins is left open.
TEST_F(ShortcutActionReader_, NameWithOrWithoutJsonSuffixAndEqualCombinations)
{
    writeResource("kbdtest-dup.shortcuts.json", R"({"Cmd+Shift+A": "zoomIn", "shift+cmd+a": "zoomOut"})");
    const auto plain = ShortcutActionReader::read<ReaderAction>("kbdtest-dup.shortcuts");
    const auto suffixed = ShortcutActionReader::read<ReaderAction>("kbdtest-dup.shortcuts.json");
    EXPECT_EQ(plain, suffixed);
    ASSERT_EQ(plain.size(), 1u);
    const ReaderAction survivor = plain.at(KeyCombo(modifier::command | modifier::shift, 0));
    EXPECT_TRUE(survivor == ReaderAction::zoomIn || survivor == ReaderAction::zoomOut);
}

// The inverted map lists each action's combinations; an action with none gets no entry at all, so
// its count is 0 rather than an empty list.
TEST_F(ShortcutActionReader_, InvertsIntoEachActionsCombinations)
{
    writeResource("kbdtest-invert.shortcuts.json",
                  R"({"Cmd+=": "zoomIn", "KeypadPlus": "zoomIn", "Option+Up": "zoomIn", "Cmd+-": "zoomOut"})");
    const auto map = makeActionShortcutsMap(ShortcutActionReader::read<ReaderAction>("kbdtest-invert.shortcuts"));
    EXPECT_EQ(map.count(ReaderAction::cycleLayout), 0u);
    EXPECT_EQ(map.at(ReaderAction::zoomOut), std::vector<KeyCombo>{KeyCombo(modifier::command, 27)});
    // Order within an action's list is not fixed, so each expected combination is searched for.
    auto zoomIn = map.at(ReaderAction::zoomIn);
    ASSERT_EQ(zoomIn.size(), 3u);
    for (const KeyCombo& combo : {KeyCombo(modifier::command, 24), KeyCombo(0, 69), KeyCombo(modifier::option, 126)})
        EXPECT_NE(std::find(zoomIn.begin(), zoomIn.end(), combo), zoomIn.end()) << combo.description().toStdString();
}

namespace solvandra {
// Actions named in the essentials file; RawValues below gives each its JSON name.
enum class EssentialAction {
    openLens,
    openRuler,
    openFrame,
    openGuide,
    openMonocle,
    openCrosshair,
    closeWindow,
    resetActiveTool,
    toggleToolPalette,
    toggleShortcutViewer,
    openPreferences,
    cycleMode,
    cycleColorTheme
};
template <> struct RawValues<EssentialAction> {
    static constexpr std::array<std::pair<EssentialAction, std::string_view>, 13> table{{
        {EssentialAction::openLens, "openLens"},
        {EssentialAction::openRuler, "openRuler"},
        {EssentialAction::openFrame, "openFrame"},
        {EssentialAction::openGuide, "openGuide"},
        {EssentialAction::openMonocle, "openMonocle"},
        {EssentialAction::openCrosshair, "openCrosshair"},
        {EssentialAction::closeWindow, "closeWindow"},
        {EssentialAction::resetActiveTool, "resetActiveTool"},
        {EssentialAction::toggleToolPalette, "toggleToolPalette"},
        {EssentialAction::toggleShortcutViewer, "toggleShortcutViewer"},
        {EssentialAction::openPreferences, "openPreferences"},
        {EssentialAction::cycleMode, "cycleMode"},
        {EssentialAction::cycleColorTheme, "cycleColorTheme"},
    }};
};
// The toolbox file's single action.
enum class ToolboxAction { cycleLayout };
template <> struct RawValues<ToolboxAction> {
    static constexpr std::array<std::pair<ToolboxAction, std::string_view>, 1> table{
        {{ToolboxAction::cycleLayout, "cycleLayout"}}};
};
} // namespace solvandra

// The shipped files: every entry parses, and the menu's key equivalents are among them.
TEST_F(ShortcutActionReader_, ShippedFilesReadWithoutDiagnostics)
{
    ::testing::internal::CaptureStdout();
    const auto essentials = ShortcutActionReader::read<EssentialAction>("essentials.shortcuts");
    const auto toolbox = ShortcutActionReader::read<ToolboxAction>("toolbox.shortcuts");
    // Empty output means no entry in either file was reported invalid.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Equal sizes show that no raw entry was rejected or merged with another.
    EXPECT_EQ(essentials.size(), ShortcutActionReader::readMap("essentials.shortcuts")->size());
    EXPECT_EQ(essentials.at(KeyCombo(modifier::command, 23)), EssentialAction::openMonocle);
    EXPECT_EQ(essentials.at(KeyCombo(modifier::command, 22)), EssentialAction::openCrosshair);
    EXPECT_EQ(essentials.at(KeyCombo(modifier::option | modifier::command, 14)), EssentialAction::cycleMode);
    // Each of the 13 actions has at least one combination in the file.
    EXPECT_EQ(makeActionShortcutsMap(essentials).size(), 13u);
    EXPECT_FALSE(toolbox.empty());
}
