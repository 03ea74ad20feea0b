/*
 * Tests the lifecycle that ConnectedTool gives a tool, using RecordingTool, which builds a chosen
 * number of floating windows and records what its didOpen hook sees, together with RecordingStore,
 * which logs each store call by name. The tests check that open shows the windows before the hook
 * runs, that activation follows the bringToFront preference, and that close saves before teardown
 * and drops the windows. They also drive the real tools through toolClasses() to check reset,
 * release output and per-window deinit lines. The last test loads a shortcuts JSON file through
 * ShortcutsHelper and checks which entries it keeps.
 */
#include "SolvandraTool/ConnectedTool.h"
#include "SolvandraTool/ShortcutsHelper.h"
#include "tools/ToolClasses.h"
#include "platform/Bundle.h"
#include "base/Diagnostics.h"
#include "support/FakeAppActivation.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/ruler/RulerTool.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace solvandra;

namespace {

// Minimal store for ConnectedTool: teardown, reset and save only append their own name to calls,
// so a test can compare the exact order in which the tool calls them.
struct RecordingStore {
    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};
    std::vector<std::string> calls;

    void teardown() { calls.push_back("teardown"); }
    void reset() { calls.push_back("reset"); }
    void save() { calls.push_back("save"); }
    static void resetSettings() {}
};

class RecordingTool final : public ConnectedTool<RecordingStore> {
public:
    RecordingTool(QUuid id, int windowCount) : ConnectedTool(id), windowCount(windowCount) {}
    ToolType type() const override { return ToolType::frame; }

    int windowCount;
    int didOpenCalls = 0;
    int visibleAtDidOpen = 0;

protected:
    // Builds windowCount 40×40 windows placed 50 apart horizontally; for example, window 2 starts
    // at x = 100 + 50·2 = 200. A count of 0 returns an empty list.
    WindowList createWindows() override
    {
        WindowList list;
        for (int i = 0; i < windowCount; ++i)
            list.push_back(std::make_shared<FloatingWindow>(Rect{100.0 + 50 * i, 100, 40, 40}));
        return list;
    }
    // Counts the windows that are already visible when the hook runs, so a total equal to
    // windowCount shows that open made them visible before calling didOpen.
    void didOpen() override
    {
        ++didOpenCalls;
        for (const auto& window : windows())
            visibleAtDidOpen += window->isVisible() ? 1 : 0;
    }
};

} // namespace

TEST(ConnectedTool, OpeningShowsEveryWindowMakesTheFirstKeyThenRunsDidOpen)
{
    test::SharedSettings saved;
    test::FakeAppActivation activation;
    PreferencesStore::shared().bringToFront = true;
    RecordingTool tool(QUuid::createUuid(), 3);
    tool.open();
    ASSERT_EQ(tool.windows().size(), 3u);
    EXPECT_EQ(tool.didOpenCalls, 1);
    EXPECT_EQ(tool.visibleAtDidOpen, 3);
    // With bringToFront set, a single open activates the application exactly once, not once per
    // window.
    EXPECT_EQ(activation.activations, 1);
    const auto first = tool.windows().front();
    // Focus reaches the first window only after the run loop processes it, so runUntil keeps
    // polling up to the limit of 2000 instead of checking once.
    EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == first->windowHandle(); }, 2000));
    tool.close();
}

TEST(ConnectedTool, WithoutWindowsNothingIsShownActivatedOrHooked)
{
    test::FakeAppActivation activation;
    RecordingTool tool(QUuid::createUuid(), 0);
    // With no windows, open must skip the hook and activation; there is no close call because
    // nothing was opened.
    tool.open();
    EXPECT_TRUE(tool.windows().empty());
    EXPECT_EQ(tool.didOpenCalls, 0);
    EXPECT_EQ(activation.activations, 0);
}

TEST(ConnectedTool, WithoutBringToFrontTheApplicationStaysWhereItIs)
{
    test::SharedSettings saved;
    test::FakeAppActivation activation;
    PreferencesStore::shared().bringToFront = false;
    RecordingTool tool(QUuid::createUuid(), 1);
    tool.open();
    EXPECT_EQ(activation.activations, 0);
    EXPECT_EQ(tool.didOpenCalls, 1);
    tool.close();
}

TEST(ConnectedTool, ClosingSavesBeforeTearingDownAndReleasesTheWindows)
{
    RecordingTool tool(QUuid::createUuid(), 2);
    tool.open();
    const auto windows = tool.windows();
    tool.setActive(true);
    EXPECT_TRUE(tool.store->isActive.get());
    // Clears the calls made during open and setActive, so only the calls made by close are
    // compared.
    tool.store->calls.clear();
    tool.close();
    EXPECT_EQ(tool.store->calls, (std::vector<std::string>{"save", "teardown"}));
    EXPECT_TRUE(tool.windows().empty());
    // The windows were copied before close, so they can still be checked after the tool has
    // released its own list.
    for (const auto& window : windows)
        EXPECT_FALSE(window->isVisible());
}

TEST(ConnectedTool, ResettingTheRulerWritesItsDefaultsAndTellsTheUser)
{
    test::SharedSettings saved;
    test::ScopedSettings settings;
    RulerTool ruler(QUuid::createUuid());
    auto& notifier = Notifier::shared();

    PreferencesStore::shared().showNotifications = true;
    ruler.store->length = 120;
    ruler.save();
    EXPECT_EQ(UserDefaults::standard().object("ruler.length")->toDouble(), 120);
    // Reset puts the length back to its default of 300 and also writes it to UserDefaults,
    // replacing the 120 that was saved just before.
    ruler.reset();
    EXPECT_EQ(ruler.store->length.get(), 300);
    EXPECT_EQ(UserDefaults::standard().object("ruler.length")->toDouble(), 300);
    ASSERT_TRUE(notifier.lastNotice());
    EXPECT_EQ(notifier.lastNotice()->duration, 3);
    EXPECT_EQ(notifier.lastNotice()->content.icon, "ruler-tool");
    EXPECT_EQ(std::get<QString>(notifier.lastNotice()->content.message), "Ruler has been reset");

    // With notifications switched off, reset must still write the defaults but must show no
    // notice, so shownCount stays at its earlier value.
    PreferencesStore::shared().showNotifications = false;
    const int shown = notifier.shownCount();
    ruler.store->length = 80;
    ruler.save();
    ruler.reset();
    EXPECT_EQ(UserDefaults::standard().object("ruler.length")->toDouble(), 300);
    EXPECT_EQ(notifier.shownCount(), shown);
    notifier.hide();
}

TEST(ConnectedTool, ReleasingAToolSaysSoBeforeItsStoreGoes)
{
    auto ruler = std::make_unique<RulerTool>(QUuid::createUuid());
    testing::internal::CaptureStdout();
    // Destroying the tool through the unique_ptr must print the tool's deinit line before its
    // store's line.
    ruler.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "deinit: solvandra::RulerTool\ndeinit: solvandra::RulerStore\n");
}

TEST(ToolClasses, EveryToolTypeMakesItsOwnToolThatOpensAndCloses)
{
    test::ScopedSettings settings;
    for (auto type : allCases<ToolType>()) {
        SCOPED_TRACE(rawValue(type));
        const QUuid id = QUuid::createUuid();
        auto tool = toolClasses().at(type).make(id);
        EXPECT_EQ(tool->type(), type);
        EXPECT_EQ(tool->id(), id);
        tool->open();
        ASSERT_FALSE(tool->windows().empty());
        EXPECT_TRUE(tool->windows().front()->isVisible());
        EXPECT_EQ(tool->windows().front()->windowTitle(), ToolMetadata::of(type).title);
        tool->close();
        EXPECT_TRUE(tool->windows().empty());
    }
    // resetSettings is called on the ruler's class entry, not on an instance, and must still write
    // the default length over the 42.
    UserDefaults::standard().set("ruler.length", 42.0);
    toolClasses().at(ToolType::ruler).resetSettings();
    EXPECT_EQ(UserDefaults::standard().object("ruler.length")->toDouble(), 300);
}

TEST(ToolClasses, ReleasingAToolWritesOneDeinitLinePerWindow)
{
    test::ScopedSettings settings;
    for (auto type : allCases<ToolType>()) {
        SCOPED_TRACE(rawValue(type));
        auto tool = toolClasses().at(type).make(QUuid::createUuid());
        tool->open();
        // A multiset is used because several windows of one tool may share a class and each must
        // print its own line.
        std::multiset<std::string> expected;
        for (const auto& window : tool->windows())
            expected.insert("deinit: " + className(typeid(*window)));
        ASSERT_FALSE(expected.empty());
        testing::internal::CaptureStdout();
        tool->close();
        tool.reset();
        // One run-loop pass before reading the output, so any window release carried out by the
        // loop is included. Lines not ending in "Window", such as the tool and store lines, are
        // filtered out below.
        test::runOnePass();
        const std::string out = testing::internal::GetCapturedStdout();
        std::istringstream lines(out);
        std::multiset<std::string> windowLines;
        for (std::string line; std::getline(lines, line);) {
            if (line.ends_with("Window"))
                windowLines.insert(line);
        }
        EXPECT_EQ(windowLines, expected);
    }
}

namespace solvandra {
// Three-case action enum whose RawValues table gives ShortcutsHelper the names it matches against
// the JSON values.
enum class ProbeAction { first, second, third };
template <> struct RawValues<ProbeAction> {
    static constexpr std::array<std::pair<ProbeAction, std::string_view>, 3> table{{
        {ProbeAction::first, "first"},
        {ProbeAction::second, "second"},
        {ProbeAction::third, "third"},
    }};
};
} // namespace solvandra

TEST(ShortcutsHelper, ReadsTheToolsFileIntoATableAndItsInverse)
{
    QTemporaryDir resources;
    QFile file(resources.filePath("probe.shortcuts.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Six entries: "Cmd+" is not a valid combo and "Second" does not match any raw name exactly,
    // so both are rejected and four remain. "shift+cmd+b" is still found through "Cmd+Shift+B".
    file.write(R"({"Cmd+A": "first", "shift+cmd+b": "first", "Ctrl+C": "first", "Cmd+D": "second",
                   "Cmd+": "first", "Cmd+E": "Second"})");
    file.close();
    // Points resource lookup at the temporary directory, so the helper reads this file by name.
    Bundle::main().useResourceDirectory(resources.path());

    // Invalid entries are reported on stdout, so the output is captured while the helper is built.
    testing::internal::CaptureStdout();
    const ShortcutsHelper<ProbeAction> helper("probe.shortcuts.json");
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(helper.shortcuts.size(), 4u);
    EXPECT_EQ(helper.shortcuts.at(*KeyCombo::fromString("Cmd+Shift+B")), ProbeAction::first);
    ASSERT_TRUE(helper.actionShortcutsMap.count(ProbeAction::first));
    // The inverse map groups combos by action: first has Cmd+A, shift+cmd+b and Ctrl+C. An action
    // with no valid combo, such as third, gets no key at all.
    EXPECT_EQ(helper.actionShortcutsMap.at(ProbeAction::first).size(), 3u);
    EXPECT_EQ(helper.actionShortcutsMap.at(ProbeAction::second), std::vector<KeyCombo>{*KeyCombo::fromString("Cmd+D")});
    EXPECT_FALSE(helper.actionShortcutsMap.count(ProbeAction::third));
    EXPECT_NE(output.find("Invalid Shortcut or Action for Cmd+: first\n"), std::string::npos);
    EXPECT_NE(output.find("Invalid Shortcut or Action for Cmd+E: Second\n"), std::string::npos);
}
