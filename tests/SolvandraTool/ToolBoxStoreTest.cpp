/*
 * Exercises `ToolBoxStore`, which keeps the open tool ids per type in `toolMap()`, announces opens
 * and closes as `ToolEventType` values on `toolEvent`, and reads and writes the toolbox settings
 * through `UserDefaults`. `EventLog` records events synchronously as they are sent.
 * `ToolsFollowingEvents` plays the toolbox's part, receiving events on a later main-loop pass and
 * making or closing `SolvandraTool` instances to match. Each test isolates the settings with
 * `ScopedSettings`. Several checks need `test::runOnePass()` because restoring, reopening and
 * `receiveOnMain` delivery all happen on a later pass.
 */
#include "tools/ToolClasses.h"
#include "common/PreferencesStore.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "support/FakeAppActivation.h"
#include "support/RunLoop.h"
#include "support/BundleTesting.h"
#include "support/TestSettings.h"
#include "tools/ruler/RulerTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

namespace {

using Kind = ToolEventType::Kind;

// Defaulted equality lets whole event vectors be compared in one expectation.
struct Event {
    Kind kind;
    ToolType type;
    QUuid id;
    bool operator==(const Event&) const = default;
};

// Every tool event the store sends, as it sends it.
struct EventLog {
    // `events` is declared before `subscription`, so it already exists when the sink is built and
    // may be called at once.
    explicit EventLog(ToolBoxStore& store)
        : subscription(store.toolEvent.sink([this](const ToolEventType& e) {
              events.push_back({e.kind, e.type, e.id});
          }))
    {
        events.clear(); // the current value, none
    }
    std::vector<Event> events;
    Cancellable subscription;
};

// What the toolbox does with the events: instances made and closed on a later pass.
struct ToolsFollowingEvents {
    // `receiveOnMain` delivers each event on a later pass, as the real toolbox does, so instances
    // lag the store by one pass.
    explicit ToolsFollowingEvents(ToolBoxStore& store)
        : subscription(store.toolEvent.publisher().receiveOnMain().sink([this](const ToolEventType& e) { handle(e); }))
    {
        // `resetAll` resets each type's settings through this hook, here routed to the tool
        // classes' own reset.
        store.resetToolSettings = [](ToolType type) { toolClasses().at(type).resetSettings(); };
    }
    void handle(const ToolEventType& event)
    {
        // An opened event makes an instance with the store's id and opens it, so instance ids
        // match `toolMap()`.
        if (event.kind == Kind::opened) {
            instances.push_back(toolClasses().at(event.type).make(event.id));
            instances.back()->open();
        } else if (event.kind == Kind::closed) {
            // A closed event closes and erases only the first instance with the same type and id;
            // an id with no instance is ignored.
            for (auto it = instances.begin(); it != instances.end(); ++it) {
                if ((*it)->type() == event.type && (*it)->id() == event.id) {
                    (*it)->close();
                    instances.erase(it);
                    break;
                }
            }
        }
    }
    std::vector<std::unique_ptr<SolvandraTool>> instances;
    Cancellable subscription;
};

int count(const std::string& text, const std::string& line)
{
    int n = 0;
    // The search resumes one character after each match, so overlapping occurrences are counted
    // too.
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

} // namespace

// The limits are 2 lenses, 4 rulers and 1 frame; every call prints its line, but only accepted
// opens reach `toolMap()` and the log: 2 + 4 + 1 = 7 events.
TEST(ToolBoxStore, OpeningStopsAtEachToolsLimitButAlwaysSaysSo)
{
    test::ScopedSettings settings;
    ToolBoxStore store;
    EventLog log(store);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i)
        store.openTool(ToolType::lens);
    for (int i = 0; i < 5; ++i)
        store.openTool(ToolType::ruler);
    store.openTool(ToolType::frame);
    store.openTool(ToolType::frame);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(count(output, "Opening tool: Lens\n"), 3);
    EXPECT_EQ(count(output, "Opening tool: Ruler\n"), 5);
    EXPECT_EQ(store.toolMap().at(ToolType::lens).size(), 2u);
    EXPECT_EQ(store.toolMap().at(ToolType::ruler).size(), 4u);
    EXPECT_EQ(store.toolMap().at(ToolType::frame).size(), 1u);
    ASSERT_EQ(log.events.size(), 7u);
    EXPECT_EQ(log.events[0], (Event{Kind::opened, ToolType::lens, store.toolMap().at(ToolType::lens)[0]}));
    EXPECT_EQ(log.events[6], (Event{Kind::opened, ToolType::frame, store.toolMap().at(ToolType::frame)[0]}));
    // Types are listed in the order they were first opened.
    EXPECT_EQ(store.openToolTypes(), (std::vector<ToolType>{ToolType::lens, ToolType::ruler, ToolType::frame}));
}

// Closing a type without an id empties its list before sending anything, so a synchronous
// subscriber sees size 0 at each of the three events.
TEST(ToolBoxStore, ClosingEveryInstanceEmptiesTheListFirstThenSendsOneEventEachOldestFirst)
{
    test::ScopedSettings settings;
    ToolBoxStore store;
    for (int i = 0; i < 3; ++i)
        store.openTool(ToolType::ruler);
    const auto ids = store.toolMap().at(ToolType::ruler);
    std::vector<Event> delivered;
    std::vector<std::size_t> sizesSeen;
    // The deferred subscriber's replay of the current value arrives on the first pass and is
    // discarded, leaving only the close events.
    auto later = store.toolEvent.publisher().receiveOnMain().sink([&](const ToolEventType& e) {
        delivered.push_back({e.kind, e.type, e.id});
    });
    test::runOnePass();
    delivered.clear();
    // This sink runs during `closeTool` and records the list size each event sees; its immediate
    // replay is cleared just after.
    auto atOnce = store.toolEvent.publisher().sink(
        [&](const ToolEventType&) { sizesSeen.push_back(store.toolMap().at(ToolType::ruler).size()); });
    sizesSeen.clear();

    testing::internal::CaptureStdout();
    store.closeTool(ToolType::ruler);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Closing tool: Ruler\n");
    EXPECT_TRUE(store.toolMap().at(ToolType::ruler).empty());
    EXPECT_EQ(sizesSeen, (std::vector<std::size_t>{0, 0, 0}));
    // Deferred delivery has not happened yet while `closeTool` returns.
    EXPECT_TRUE(delivered.empty());

    test::runOnePass();
    // After one pass the three closed events arrive in opening order.
    EXPECT_EQ(delivered,
              (std::vector<Event>{{Kind::closed, ToolType::ruler, ids[0]},
                                  {Kind::closed, ToolType::ruler, ids[1]},
                                  {Kind::closed, ToolType::ruler, ids[2]}}));
}

TEST(ToolBoxStore, ClosingOneIdentityAndClosingWhatIsNotOpen)
{
    test::ScopedSettings settings;
    ToolBoxStore store;
    store.openTool(ToolType::lens);
    store.openTool(ToolType::lens);
    const auto ids = store.toolMap().at(ToolType::lens);
    EventLog log(store);
    int announcements = 0;
    // `objectWillChange` is counted to show a close is announced even when nothing of that type is
    // open.
    auto changes = store.objectWillChange.sink([&](Void) { ++announcements; });

    store.closeTool(ToolType::lens, ids[0]);
    EXPECT_EQ(store.toolMap().at(ToolType::lens), (std::vector<QUuid>{ids[1]}));
    const QUuid stranger = QUuid::createUuid();
    // The store sends a closed event for an unknown id all the same; the list is left unchanged.
    store.closeTool(ToolType::lens, stranger); // still announced, the toolbox finds nothing
    EXPECT_EQ(store.toolMap().at(ToolType::lens), (std::vector<QUuid>{ids[1]}));
    EXPECT_EQ(log.events,
              (std::vector<Event>{{Kind::closed, ToolType::lens, ids[0]}, {Kind::closed, ToolType::lens, stranger}}));

    log.events.clear();
    announcements = 0;
    testing::internal::CaptureStdout();
    // Guide is not open: nothing printed and no event, yet the change is still announced once.
    store.closeTool(ToolType::guide);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(announcements, 1);
}

TEST(ToolBoxStore, RestoreReadsTheSettingsAndReopensTheStoredToolsOnTheNextPass)
{
    test::ScopedSettings settings;
    auto& defaults = UserDefaults::standard();
    // Settings hold JSON text: the open tools as an array of raw values, and the layout as a
    // quoted string.
    defaults.set("toolbox.openTools", R"(["ruler","ruler","lens"])");
    defaults.set("toolbox.open", false);
    defaults.set("toolbox.showWelcome", false);
    defaults.set("toolbox.layout", "\"vertical\"");
    defaults.set("toolbox.previousVersion", "1.9");
    ToolBoxStore store;
    EXPECT_FALSE(store.isPaletteOpen.get());
    EXPECT_EQ(store.layout.get(), PaletteLayoutType::vertical);
    EventLog log(store);

    // `restore()` applies the stored values at once, but the tools reopen only on the next pass,
    // so no event yet.
    store.restore();
    EXPECT_EQ(store.previousVersion, "1.9");
    EXPECT_TRUE(log.events.empty());
    test::runOnePass();
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].type, ToolType::ruler);
    EXPECT_EQ(log.events[1].type, ToolType::ruler);
    EXPECT_EQ(log.events[2].type, ToolType::lens);
    // The stored list repeats ruler, so two rulers open, in the stored order.
    EXPECT_EQ(store.toolMap().at(ToolType::ruler).size(), 2u);
    EXPECT_EQ(store.toolMap().at(ToolType::lens).size(), 1u);
}

TEST(ToolBoxStore, FirstLaunchAndUnreadableSettingsGiveTheDefaults)
{
    test::ScopedSettings settings;
    // Another running version: the stored default "2.1" is not the running version.
    const test::ScopedBundleInfo running({{"CFBundleName", "Solvandra"}, {"CFBundleShortVersionString", "3.0"}});
    auto& defaults = UserDefaults::standard();
    // `diagonal` is not valid JSON and not a layout, so the horizontal default is used.
    defaults.set("toolbox.layout", "diagonal");
    defaults.set("toolbox.openTools", R"(["lens","hammer"])");
    ToolBoxStore store;
    EventLog log(store);
    store.restore();
    test::runOnePass();
    EXPECT_TRUE(store.isPaletteOpen.get());
    EXPECT_TRUE(store.isTourOpen.get());
    EXPECT_EQ(store.layout.get(), PaletteLayoutType::horizontal);
    // With no stored version the default 2.1 is kept; it differs from the running 3.0, so the tour
    // opens.
    EXPECT_EQ(store.previousVersion, "2.1");
    ASSERT_EQ(log.events.size(), 1u);
    // Of the stored `lens` and `hammer`, only one lens opens.
    EXPECT_EQ(log.events[0].type, ToolType::lens);
}

TEST(ToolBoxStore, RestoredToolsDoNotOpenWhenTheStoreIsGone)
{
    test::ScopedSettings settings;
    auto store = std::make_unique<ToolBoxStore>();
    store->restore();
    // Destroying the store before the pass must cancel the scheduled reopen, so nothing is
    // printed.
    store.reset();
    testing::internal::CaptureStdout();
    test::runOnePass();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ToolBoxStore, SaveWritesTheStateTheOpenToolsInTheOrderTheyOpenedAndTheRunningVersion)
{
    test::ScopedSettings settings;
    const test::ScopedBundleInfo running({{"CFBundleName", "Solvandra"}, {"CFBundleShortVersionString", "3.0"}});
    ToolBoxStore store;
    // Reopened in this order at the next launch, the tools find the same places: the Frame, then
    // the Ruler, then the Lens (the Frame closed and opened again comes after the others).
    store.openTool(ToolType::frame);
    store.openTool(ToolType::ruler);
    store.openTool(ToolType::lens);
    store.openTool(ToolType::ruler);
    // Closing the frame's only instance drops frame from the order, and reopening appends it;
    // closing one of two rulers keeps ruler in its place, so the list written is ruler, lens,
    // frame.
    store.closeTool(ToolType::frame);
    store.openTool(ToolType::frame);
    store.closeTool(ToolType::ruler, store.toolMap().at(ToolType::ruler).front());
    store.isPaletteOpen = false;
    store.isTourOpen = false;
    // `save()` writes the running version 3.0, not the 0.1 set here.
    store.previousVersion = "0.1";
    // One cycle from the horizontal default gives vertical.
    store.cycleLayout();
    store.save();
    auto& defaults = UserDefaults::standard();
    // The palette and welcome flags are stored as real booleans, not text.
    EXPECT_EQ(defaults.object("toolbox.open")->typeId(), QMetaType::Bool);
    EXPECT_FALSE(defaults.object("toolbox.open")->toBool());
    EXPECT_EQ(defaults.object("toolbox.layout")->toString(), "\"vertical\"");
    EXPECT_EQ(defaults.object("toolbox.openTools")->toString(), R"(["ruler","lens","frame"])");
    EXPECT_EQ(defaults.object("toolbox.showWelcome")->typeId(), QMetaType::Bool);
    EXPECT_FALSE(defaults.object("toolbox.showWelcome")->toBool());
    EXPECT_EQ(defaults.object("toolbox.previousVersion")->toString(), "3.0");
}

TEST(ToolBoxStore, CyclingTheLayoutTogglesItAndWritesItAtOnce)
{
    test::ScopedSettings settings;
    ToolBoxStore store;
    store.cycleLayout();
    EXPECT_EQ(store.layout.get(), PaletteLayoutType::vertical);
    // The layout is written on each cycle without a `save()` call.
    EXPECT_EQ(UserDefaults::standard().object("toolbox.layout")->toString(), "\"vertical\"");
    store.cycleLayout();
    EXPECT_EQ(store.layout.get(), PaletteLayoutType::horizontal);
    EXPECT_EQ(UserDefaults::standard().object("toolbox.layout")->toString(), "\"horizontal\"");
}

TEST(ToolBoxStore, ResetAllLeavesAnOpenToolsSettingsAtTheirDefaultsAndRestoresTheToolbox)
{
    test::ScopedSettings settings;
    const test::ScopedBundleInfo running({{"CFBundleName", "Solvandra"}, {"CFBundleShortVersionString", "3.0"}});
    auto& defaults = UserDefaults::standard();
    ToolBoxStore store;
    ToolsFollowingEvents tools(store);
    store.openTool(ToolType::ruler);
    store.cycleLayout();
    store.isTourOpen = false;
    store.save();
    test::runOnePass();
    ASSERT_EQ(tools.instances.size(), 1u);
    auto* ruler = dynamic_cast<RulerTool*>(tools.instances[0].get());
    ASSERT_NE(ruler, nullptr);
    // The ruler writes 512 when it closes; the 300 expected after `resetAll` shows the reset runs
    // after that close.
    ruler->store->length = 512; // saved when the ruler closes

    store.resetAll();
    // Right after `resetAll` the palette is closed and the ruler's list is empty; the restored
    // defaults arrive on later passes.
    EXPECT_FALSE(store.isPaletteOpen.get());
    EXPECT_TRUE(store.toolMap().at(ToolType::ruler).empty());
    // The defaults reopen a single lens in place of the ruler.
    ASSERT_TRUE(
        test::runUntil([&] { return tools.instances.size() == 1 && tools.instances[0]->type() == ToolType::lens; }));

    EXPECT_EQ(defaults.object("ruler.length")->toDouble(), 300);
    EXPECT_EQ(defaults.object("toolbox.layout")->toString(), "\"horizontal\"");
    EXPECT_EQ(defaults.object("toolbox.openTools")->toString(), R"(["lens"])");
    EXPECT_TRUE(defaults.object("toolbox.showWelcome")->toBool());
    EXPECT_TRUE(defaults.object("toolbox.open")->toBool());
    EXPECT_EQ(defaults.object("toolbox.previousVersion")->toString(), "2.1");
    EXPECT_TRUE(store.isPaletteOpen.get());
    EXPECT_TRUE(store.isTourOpen.get());
    EXPECT_EQ(store.layout.get(), PaletteLayoutType::horizontal);
    EXPECT_EQ(store.previousVersion, "2.1");
    EXPECT_EQ(store.toolMap().at(ToolType::lens).size(), 1u);
    // The remaining instances are closed so none outlives the store.
    for (auto& instance : tools.instances)
        instance->close();
}

TEST(ToolBoxStore, ApplicationWindowsComeToTheFrontOnlyWithTheBringToFrontPreference)
{
    test::FakeAppActivation activation;
    auto& preferences = PreferencesStore::shared();
    test::SharedSettings saved;
    ToolBoxStore store;

    preferences.bringToFront = true;
    // With `bringToFront` on, every `openPreferences` call activates, even when preferences are
    // already open: two activations.
    store.openPreferences(2);
    EXPECT_TRUE(store.isPreferencesOpen.get());
    EXPECT_EQ(preferences.selectedTab.get(), 2);
    store.openPreferences(4); // already open: only the tab changes
    EXPECT_EQ(preferences.selectedTab.get(), 4);
    EXPECT_EQ(activation.activations, 2);
    store.toggleShortcutViewer();
    EXPECT_TRUE(store.isShortcutViewerOpen.get());
    store.toggleShortcutViewer(); // hiding never activates
    EXPECT_FALSE(store.isShortcutViewerOpen.get());
    // Showing the viewer adds a third activation, and hiding it adds none.
    EXPECT_EQ(activation.activations, 3);

    preferences.bringToFront = false;
    store.toggleShortcutViewer();
    store.openPreferences(0);
    // With `bringToFront` off, neither the viewer nor preferences activate, so the count stays 3.
    EXPECT_EQ(activation.activations, 3);
    // `PreferencesStore` is shared between tests, so the selected tab is put back.
    preferences.selectedTab = 0;
}

TEST(ToolBoxStore, ThePalettesKeysComeFromTheToolboxShortcutFile)
{
    const auto& table = ToolBoxStore::shortcuts();
    ASSERT_FALSE(table.empty());
    const auto combo = KeyCombo::fromString("Cmd+L");
    ASSERT_TRUE(combo);
    // The table is keyed by parsed `KeyCombo`, so the text must parse before it can be looked up.
    ASSERT_TRUE(table.count(*combo));
    EXPECT_EQ(table.at(*combo), ToolBoxStore::ShortcutAction::cycleLayout);
}
