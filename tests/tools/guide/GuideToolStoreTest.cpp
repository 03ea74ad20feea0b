/*
 * Tests how the guide tool store saves groups as one JSON text in settings and restores them.
 * Restoring matches stored groups to screens by exact size, skips damaged entries and clamps
 * offsets into the window. Saving keeps groups no screen took. Further tests cover activating a
 * screen's group and the shortcut actions, which work on the group under the pointer. Most tests
 * use a GuideGroups fixture of real group windows with chosen frames; a fresh ScopedSettings keeps
 * each test's stored text apart.
 */
#include "tools/guide/GuideToolStore.h"

#include "platform/Bundle.h"
#include "platform/ScreenRegistry.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/TestSettings.h"
#include "tools/guide/GuideTesting.h"

#include <gtest/gtest.h>

#include <set>

using namespace solvandra;
using test::GuideGroups;
using Action = GuideToolStore::ShortcutAction;

namespace {

// Copies each guide's type, offset, selection and lock into plain Guide values, so two groups'
// guides can be compared as one vector.
std::vector<Guide> guidesOf(const GuideGroupStore& group)
{
    std::vector<Guide> result;
    for (const auto& guide : group.guides())
        result.push_back(Guide{guide->type, guide->offset(), guide->isSelected.get(), guide->isLocked.get()});
    return result;
}

// QString::number writes 300 rather than 300.0, so the texts built here compare equal to the
// parsed saved JSON.
std::string number(double value) { return QString::number(value).toStdString(); }

// A stored group with one vertical guide at `offset`, which tells the stored groups apart.
std::string storedGroup(double width, double height, double offset, double x = 0)
{
    // The guide's offset is the only thing that tells one of these stored groups from another, so
    // the tests use it as a label.
    return R"({"frame": [[)" + number(x) + ", 0], [" + number(width) + ", " + number(height)
        + R"(]], "guides": [{"type": "vertical", "offset": )" + number(offset)
        + R"(, "selected": false, "locked": false}], "showDistances": false})";
}

} // namespace

TEST(GuideToolStore, SavesTheLiveGroupsAsOneCompactJsonTextAndRestoresThem)
{
    test::ScopedSettings settings;
    GuideGroups before;
    const auto group = before.add(Rect(0, 0, 1440, 900));
    group->appendGuide(GuideType::vertical, 300);
    group->appendGuide(GuideType::horizontal, 120);
    group->guides()[0]->isSelected = true;
    group->guides()[1]->isLocked = true;
    group->setShowDistances(true);
    before.toolStore->save();
    const auto stored = UserDefaults::standard().object("guide.groups");
    ASSERT_TRUE(stored);
    // The object keys come out sorted (locked, offset, selected, type), and the text has no
    // spaces.
    EXPECT_EQ(
        stored->toString().toStdString(),
        R"([{"frame":[[0,0],[1440,900]],"guides":[{"locked":false,"offset":300,"selected":true,"type":"vertical"},)"
        R"({"locked":true,"offset":120,"selected":false,"type":"horizontal"}],"showDistances":true}])");

    GuideGroups after;
    const auto again = after.add(Rect(0, 0, 1440, 900));
    // A second fixture with the same frame reads the text back as a later launch would.
    after.toolStore->restore();
    EXPECT_EQ(
        guidesOf(*again),
        (std::vector{Guide{GuideType::vertical, 300, true, false}, Guide{GuideType::horizontal, 120, false, true}}));
    EXPECT_TRUE(again->showDistances());
    EXPECT_EQ(again->verticalGuideCount.get(), 1);
    EXPECT_EQ(again->horizontalGuideCount.get(), 1);
    // One vertical guide splits the width into two gaps, so the gaps are rebuilt on restore and
    // not only the guides.
    EXPECT_EQ(again->verticalGaps->size(), 2u);
    EXPECT_EQ(again->horizontalGaps->size(), 2u);
}

TEST(GuideToolStore, OnFirstLaunchNothingIsRestoredAndEveryScreenIsSavedEmpty)
{
    test::ScopedSettings settings;
    GuideGroups fixture;
    const auto left = fixture.add(Rect(0, 0, 1440, 900));
    const auto right = fixture.add(Rect(1440, 0, 1920, 1080), 2);
    fixture.toolStore->restore();
    EXPECT_TRUE(left->guides().empty());
    EXPECT_TRUE(right->guides().empty());
    fixture.toolStore->save();
    // With nothing stored, the save still writes one empty entry per live group, in the order they
    // were added.
    EXPECT_EQ(test::storedGroups(), nlohmann::json::parse(R"([
        {"frame": [[0, 0], [1440, 900]], "guides": [], "showDistances": false},
        {"frame": [[1440, 0], [1920, 1080]], "guides": [], "showDistances": false}])"));
}

TEST(GuideToolStore, EachScreenTakesTheFirstStoredGroupOfItsExactSizeOnce)
{
    test::ScopedSettings settings;
    // First three near misses, where a rule that took a size within a point, or the width or the
    // height alone, would meet them before the exact sizes; then A (1440 x 900), B (1920 x 1080),
    // C (1440 x 900), and one of a screen no longer attached.
    test::storeGroupsText("[" + storedGroup(1440, 901, 1) + ", " + storedGroup(1441, 900, 2) + ", "
                          + storedGroup(1919, 1080, 3) + ", " + storedGroup(1440, 900, 10) + ", "
                          + storedGroup(1920, 1080, 20, 1440) + ", " + storedGroup(1440, 900, 30, -1440) + ", "
                          + storedGroup(2560, 1440, 40) + "]");
    GuideGroups fixture;
    // Positions play no part: the 1440 x 900 screens stand elsewhere now.
    const auto wide = fixture.add(Rect(0, 0, 1920, 1080), 1);
    const auto first = fixture.add(Rect(1920, 0, 1440, 900), 2);
    const auto second = fixture.add(Rect(-1440, 0, 1440, 900), 3);
    const auto odd = fixture.add(Rect(3360, 0, 1440, 899), 4);
    // Each screen takes the first unused stored group of its exact size. Wide takes offset 20 past
    // 1919 x 1080; first takes 10 past both 1440 near misses; second takes 30 because 10 is used;
    // 1440 x 899 finds none.
    fixture.toolStore->restore();
    EXPECT_EQ(test::GuideGroups::offsets(*wide, GuideType::vertical), std::vector<double>{20});
    EXPECT_EQ(test::GuideGroups::offsets(*first, GuideType::vertical), std::vector<double>{10});
    EXPECT_EQ(test::GuideGroups::offsets(*second, GuideType::vertical), std::vector<double>{30});
    EXPECT_TRUE(odd->guides().empty()) << "sizes are compared exactly";

    fixture.toolStore->save();
    const auto saved = test::storedGroups();
    // Four live groups plus the four stored groups nobody took gives eight.
    ASSERT_EQ(saved.size(), 8u);
    // The live groups in their order, then the ones no screen took, kept as they were.
    EXPECT_EQ(saved[3]["frame"][1], nlohmann::json::parse("[1440, 899]"));
    EXPECT_EQ(saved[4], nlohmann::json::parse(storedGroup(1440, 901, 1)));
    EXPECT_EQ(saved[5], nlohmann::json::parse(storedGroup(1441, 900, 2)));
    EXPECT_EQ(saved[6], nlohmann::json::parse(storedGroup(1919, 1080, 3)));
    EXPECT_EQ(saved[7], nlohmann::json::parse(storedGroup(2560, 1440, 40)));
}

TEST(GuideToolStore, TheGuidesOfAScreenNotAttachedAreKeptUntilItComesBack)
{
    test::ScopedSettings settings;
    test::storeGroupsText("[" + storedGroup(1440, 900, 10) + ", " + storedGroup(1920, 1080, 20, 1440) + "]");
    {
        // The external monitor is unplugged: the laptop's screen alone, edited and saved twice.
        GuideGroups laptop;
        const auto group = laptop.add(Rect(0, 0, 1440, 900));
        // Only the 1440 x 900 screen is live, so the 1920 x 1080 entry is left over and should
        // survive both saves without being doubled.
        laptop.toolStore->restore();
        GuideGroups::append(*group, GuideType::horizontal, {50});
        laptop.toolStore->save();
        laptop.toolStore->save();
    }
    const auto saved = test::storedGroups();
    ASSERT_EQ(saved.size(), 2u);
    // The restored guide at 10 plus the added guide at 50.
    EXPECT_EQ(saved[0]["guides"].size(), 2u);
    EXPECT_EQ(saved[1], nlohmann::json::parse(storedGroup(1920, 1080, 20, 1440)));

    // Plugged in again: it gets its guides back, and each screen is stored once.
    GuideGroups both;
    const auto laptop = both.add(Rect(0, 0, 1440, 900));
    const auto monitor = both.add(Rect(1440, 0, 1920, 1080), 2);
    // The monitor takes its kept entry back; after that there is no leftover, so the save below
    // writes just the two live groups.
    both.toolStore->restore();
    EXPECT_EQ(GuideGroups::offsets(*monitor, GuideType::vertical), std::vector<double>{20});
    EXPECT_EQ(GuideGroups::offsets(*laptop, GuideType::horizontal), std::vector<double>{50});
    GuideGroups::append(*monitor, GuideType::vertical, {30});
    both.toolStore->save();
    const auto again = test::storedGroups();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1]["guides"].size(), 2u);
}

TEST(GuideToolStore, AStoredTextThatIsNoListOfGroupsRestoresNothing)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "[{frame"},
        {"an object", storedGroup(1440, 900, 300)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // A fresh settings scope per case, so each case starts from its own stored text.
        test::ScopedSettings settings;
        test::storeGroupsText(text);
        GuideGroups fixture;
        const auto group = fixture.add(Rect(0, 0, 1440, 900));
        fixture.toolStore->restore();
        EXPECT_TRUE(group->guides().empty());
        // The next save replaces the text.
        fixture.toolStore->save();
        EXPECT_EQ(test::storedGroups(),
                  nlohmann::json::parse(R"([{"frame": [[0, 0], [1440, 900]], "guides": [], "showDistances": false}])"));
    }
}

// Damage is checked entry by entry: a guide lacking "locked" or of unknown type is dropped, and so
// is a group with an empty frame. Each drop prints a line to stdout, which the test captures.
TEST(GuideToolStore, ADamagedGuideOrGroupCostsOnlyItselfAndTheNextSaveKeepsTheRest)
{
    test::ScopedSettings settings;
    // A guide without "locked", one of no known type, and a group with an empty frame, among good ones.
    test::storeGroupsText(R"([{"frame": [[0, 0], [1440, 900]], "showDistances": true, "guides": [
            {"type": "vertical", "offset": 300, "selected": false, "locked": false},
            {"type": "vertical", "offset": 400, "selected": false},
            {"type": "oblique", "offset": 500, "selected": false, "locked": false},
            {"type": "horizontal", "offset": 600, "selected": true, "locked": true}]},
        {"frame": [], "guides": [], "showDistances": false},
        )" + storedGroup(1920, 1080, 20, 1440)
                          + "]");
    GuideGroups fixture;
    const auto first = fixture.add(Rect(0, 0, 1440, 900));
    const auto second = fixture.add(Rect(1440, 0, 1920, 1080), 2);
    testing::internal::CaptureStdout();
    // Of the first group's four guides, the ones at 300 and 600 survive; the empty-frame group is
    // dropped; the 1920 x 1080 group still reaches the second screen.
    fixture.toolStore->restore();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(
        guidesOf(*first),
        (std::vector{Guide{GuideType::vertical, 300, false, false}, Guide{GuideType::horizontal, 600, true, true}}));
    EXPECT_TRUE(first->showDistances());
    EXPECT_EQ(GuideGroups::offsets(*second, GuideType::vertical), std::vector<double>{20});
    EXPECT_NE(out.find("Skipped a malformed guide: "), std::string::npos) << out;
    EXPECT_NE(out.find("Skipped a malformed guide group: "), std::string::npos) << out;

    fixture.toolStore->save();
    const auto saved = test::storedGroups();
    // The dropped group is not written back, so the next save holds the two live groups only.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["guides"].size(), 2u);
    ASSERT_EQ(saved[1]["guides"].size(), 1u);
    EXPECT_EQ(saved[1]["guides"][0]["offset"], 20);
}

TEST(GuideToolStore, ExtraMembersAreIgnoredAndOffsetsAreClampedToTheLiveWindow)
{
    test::ScopedSettings settings;
    // The extra "version" and "color" members are ignored.
    test::storeGroupsText(R"([{"frame": [[0, 0], [1440, 900]], "version": 3, "showDistances": false, "guides": [
        {"type": "vertical", "offset": 5000, "selected": false, "locked": false, "color": "red"},
        {"type": "vertical", "offset": -20, "selected": false, "locked": false},
        {"type": "horizontal", "offset": 12.7, "selected": true, "locked": false},
        {"type": "horizontal", "offset": 900, "selected": false, "locked": true}]}])");
    GuideGroups fixture;
    const auto group = fixture.add(Rect(0, 0, 1440, 900));
    fixture.toolStore->restore();
    // In the 1440-wide window, 5000 becomes the last column 1439 and -20 becomes 0, and the guides
    // keep their stored order.
    EXPECT_EQ(test::GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{1439, 0}));
    // 12.7 keeps its whole part 12, and 900 in the 900-high window becomes 899.
    EXPECT_EQ(test::GuideGroups::offsets(*group, GuideType::horizontal), (std::vector<double>{12, 899}));
}

TEST(GuideToolStore, ResettingTheSettingsStoresTheEmptyList)
{
    test::ScopedSettings settings;
    test::storeGroupsText("[" + storedGroup(1440, 900, 300) + "]");
    GuideToolStore::resetSettings();
    // The key is rewritten as an empty list, not removed.
    EXPECT_EQ(UserDefaults::standard().object("guide.groups")->toString(), "[]");
}

TEST(GuideToolStore, TheScreensGroupBecomesActiveAndAnUnknownScreenChangesNothing)
{
    test::ScopedSettings settings;
    const auto first = test::FakeScreens::screen(Rect(0, 0, 1440, 900), 1, 72, "GuideActivateA");
    const auto second = test::FakeScreens::screen(Rect(1440, 0, 1920, 1080), 1, 72, "GuideActivateB");
    const auto other = test::FakeScreens::screen(Rect(0, 0, 800, 600), 1, 72, "GuideActivateC");
    GuideGroups fixture;
    fixture.add(first.frame, ScreenRegistry::screenNumber(first));
    const auto secondGroup = fixture.add(second.frame, ScreenRegistry::screenNumber(second));
    EXPECT_EQ(fixture.toolStore->activeGroup.get(), GuideGroupStore::placeholder());
    fixture.toolStore->activateGroup(second);
    EXPECT_EQ(fixture.toolStore->activeGroup.get(), secondGroup);
    fixture.toolStore->activateGroup(other);
    // The 800 x 600 screen has no group, so the active group stays the second one.
    EXPECT_EQ(fixture.toolStore->activeGroup.get(), secondGroup);
}

namespace {

// Two screens side by side, a group on each, and the pointer under the test's control.
class GuideShortcuts : public testing::Test {
protected:
    GuideShortcuts()
        : screens({test::FakeScreens::screen(Rect(0, 0, 1440, 900), 1, 72, "GuideKeysA"),
                   test::FakeScreens::screen(Rect(1440, 0, 1920, 1080), 1, 72, "GuideKeysB")})
    {
        // addEveryScreen follows Screens::list, so groups[0] is the 1440 x 900 screen and
        // groups[1] the 1920 x 1080 one.
        groups = fixture.addEveryScreen();
        // The panel's group plays no part in key actions.
        fixture.toolStore->activeGroup = groups[1];
    }

    // The pointer at a point of the first screen's window (from its top left, y down).
    void pointAtFirst(double x, double y) { pointer.location = {x, 900 - y}; }

    test::ScopedSettings settings;
    test::FakeScreens screens;
    test::FakePointerSource pointer;
    GuideGroups fixture;
    std::vector<std::shared_ptr<GuideGroupStore>> groups;
};

} // namespace

TEST_F(GuideShortcuts, CrossGuidesAreAddedAtTheMouseOnTheScreenUnderIt)
{
    pointAtFirst(400, 300);
    fixture.toolStore->handleShortcut(Action::addCrossGuides);
    // A cross adds the vertical guide first and then the horizontal one, unselected and unlocked,
    // and updates both counts.
    ASSERT_EQ(groups[0]->guides().size(), 2u);
    EXPECT_EQ(groups[0]->guides()[0]->type, GuideType::vertical);
    EXPECT_EQ(groups[0]->guides()[0]->offset(), 400);
    EXPECT_EQ(groups[0]->guides()[1]->type, GuideType::horizontal);
    EXPECT_EQ(groups[0]->guides()[1]->offset(), 300);
    EXPECT_FALSE(groups[0]->guides()[0]->isSelected.get() || groups[0]->guides()[0]->isLocked.get());
    EXPECT_EQ(groups[0]->verticalGuideCount.get(), 1);
    EXPECT_EQ(groups[0]->horizontalGuideCount.get(), 1);
    EXPECT_TRUE(groups[1]->guides().empty());

    // On the second screen, at a fractional position on its last column: the whole part, at most 1919.
    pointer.location = {1440 + 1919.8, 1080 - 20.6};
    fixture.toolStore->handleShortcut(Action::addVerticalGuide);
    fixture.toolStore->handleShortcut(Action::addHorizontalGuide);
    EXPECT_EQ(test::GuideGroups::offsets(*groups[1], GuideType::vertical), std::vector<double>{1919});
    EXPECT_EQ(test::GuideGroups::offsets(*groups[1], GuideType::horizontal), std::vector<double>{20});
}

TEST_F(GuideShortcuts, KeysOffEveryScreenDoNothing)
{
    // x -50 lies left of both screens, so no group is under the pointer and every action does
    // nothing.
    pointer.location = {-50, 100};
    for (Action action : allCases<Action>())
        fixture.toolStore->handleShortcut(action);
    EXPECT_TRUE(groups[0]->guides().empty());
    EXPECT_TRUE(groups[1]->guides().empty());
}

TEST_F(GuideShortcuts, MovesShiftTheSelectedGuidesOfTheirAxisLockedOnesToo)
{
    pointAtFirst(700, 450);
    test::GuideGroups::append(*groups[0], GuideType::vertical, {5, 300, 600});
    test::GuideGroups::append(*groups[0], GuideType::horizontal, {200});
    // Guides 0, 1 and 3 (vertical 5, vertical 300, horizontal 200) are selected; the unselected
    // vertical at 600 must never move.
    for (std::size_t i : {0, 1, 3})
        groups[0]->guides()[i]->isSelected = true;
    groups[0]->guides()[1]->isLocked = true;

    // Moving left by 10 takes 5 to 0 (clamped, not -5) and the locked 300 to 290. Later steps undo
    // one another back to 10 and 300. Up lowers a horizontal offset and down raises it, and each
    // move leaves the other axis alone.
    const std::vector<std::tuple<Action, std::vector<double>, std::vector<double>>> steps = {
        {Action::moveLeftBy10, {0, 290, 600}, {200}},   {Action::moveRightBy1, {1, 291, 600}, {200}},
        {Action::moveRightBy10, {11, 301, 600}, {200}}, {Action::moveLeftBy1, {10, 300, 600}, {200}},
        {Action::moveUpBy1, {10, 300, 600}, {199}},     {Action::moveUpBy10, {10, 300, 600}, {189}},
        {Action::moveDownBy10, {10, 300, 600}, {199}},  {Action::moveDownBy1, {10, 300, 600}, {200}},
    };
    for (const auto& [action, vertical, horizontal] : steps) {
        SCOPED_TRACE(rawValue(action));
        fixture.toolStore->handleShortcut(action);
        EXPECT_EQ(test::GuideGroups::offsets(*groups[0], GuideType::vertical), vertical);
        EXPECT_EQ(test::GuideGroups::offsets(*groups[0], GuideType::horizontal), horizontal);
    }
}

TEST_F(GuideShortcuts, ListActionsWorkOnTheGroupUnderTheMouse)
{
    pointAtFirst(700, 450);
    test::GuideGroups::append(*groups[0], GuideType::vertical, {700, 10, 400});
    test::GuideGroups::append(*groups[0], GuideType::horizontal, {50, 600});
    const auto& store = *fixture.toolStore;
    auto& handle = *fixture.toolStore;

    handle.handleShortcut(Action::distributeVerticalGuides);
    // The guides 700, 10 and 400 spread over the 1440-wide window: the lowest goes to 0, the
    // middle to 720 and the highest to 1439. Each guide keeps its place in the list.
    EXPECT_EQ(test::GuideGroups::offsets(*groups[0], GuideType::vertical), (std::vector<double>{1439, 0, 720}));
    handle.handleShortcut(Action::distributeHorizontalGuides);
    // With two horizontal guides, they go to the top row 0 and the bottom row 899 of the 900-high
    // window.
    EXPECT_EQ(test::GuideGroups::offsets(*groups[0], GuideType::horizontal), (std::vector<double>{0, 899}));

    handle.handleShortcut(Action::toggleSelectAllVerticalGuides);
    EXPECT_EQ(groups[0]->guides()[0]->isSelected.get() + groups[0]->guides()[1]->isSelected.get()
                  + groups[0]->guides()[2]->isSelected.get(),
              3);
    // Locking acts on the selection only, so the selected vertical guide at index 2 locks and the
    // unselected horizontal guide at index 3 does not.
    handle.handleShortcut(Action::toggleLockGuides);
    EXPECT_TRUE(groups[0]->guides()[2]->isLocked.get());
    EXPECT_FALSE(groups[0]->guides()[3]->isLocked.get());
    handle.handleShortcut(Action::toggleSelectAllHorizontalGuides);
    handle.handleShortcut(Action::removeSelectedGuides);
    EXPECT_TRUE(groups[0]->guides().empty()) << "selected locked guides are removed too";

    test::GuideGroups::append(*groups[0], GuideType::vertical, {100});
    groups[0]->guides()[0]->isLocked = true;
    // Removing all guides also removes the locked guide and sets the count back to 0.
    handle.handleShortcut(Action::removeAllGuides);
    EXPECT_TRUE(groups[0]->guides().empty());
    EXPECT_EQ(groups[0]->verticalGuideCount.get(), 0);

    handle.handleShortcut(Action::toggleShowDistances);
    EXPECT_TRUE(groups[0]->showDistances());
    handle.handleShortcut(Action::toggleShowDistances);
    EXPECT_FALSE(groups[0]->showDistances());
    // The second group is the active panel group yet is untouched, because keys follow the
    // pointer.
    EXPECT_FALSE(groups[1]->showDistances());
    EXPECT_TRUE(store.groups->at(1)->guides().empty());
}

TEST(GuideToolStore, TheShortcutFileBindsEveryActionAndEachActionHasOneCategory)
{
    const auto& helper = GuideToolStore::shortcuts();
    const QByteArray file = Bundle::main().data("guide.shortcuts", "json");
    ASSERT_FALSE(file.isEmpty());
    const auto entries = nlohmann::json::parse(file.toStdString());
    // If two entries shared a key or one failed to parse, fewer shortcuts than entries would
    // result.
    EXPECT_EQ(helper.shortcuts.size(), entries.size()) << "every entry parses, and no two share a key";
    std::multiset<Action> categorised;
    for (auto category : allCases<GuideToolStore::Category>()) {
        for (Action action : GuideToolStore::actions(category))
            categorised.insert(action);
    }
    for (Action action : allCases<Action>()) {
        SCOPED_TRACE(rawValue(action));
        EXPECT_TRUE(helper.actionShortcutsMap.contains(action));
        EXPECT_EQ(categorised.count(action), 1u);
        EXPECT_FALSE(GuideToolStore::description(action).isEmpty());
    }
    // Each action is counted once per category that lists it, so the total equals the number of
    // actions only when no action sits in two categories.
    EXPECT_EQ(categorised.size(), 19u);
}
