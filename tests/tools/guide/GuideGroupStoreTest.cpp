/*
 * Exercises a guide group's list of guides over a 1440 by 900 window. It covers offsets clamped
 * and floored into the window, and counts and gaps rederived after each change. It also covers the
 * tool store being told of list changes, and selection, dragging, snapping, keyboard moves,
 * locking, distributing and adding at the pointer. Guides are built through GuideGroups and read
 * back in list order, so indices into guides() follow the order of appending.
 */
#include "tools/guide/GuideGroupStore.h"

#include "support/FakePointerSource.h"
#include "support/TestSettings.h"
#include "tools/guide/GuideTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;
using test::GuideGroups;
using Gap = GuideGroupStore::Gap;

namespace {

// Reduces gaps to start and end pairs so tests can compare spans without the gaps' ids.
std::vector<std::pair<double, double>> spans(const std::vector<Gap>& gaps)
{
    std::vector<std::pair<double, double>> result;
    for (const auto& gap : gaps)
        result.emplace_back(gap.start, gap.end);
    return result;
}

std::vector<bool> selection(const GuideGroupStore& group)
{
    std::vector<bool> result;
    for (const auto& guide : group.guides())
        result.push_back(guide->isSelected.get());
    return result;
}

// Members initialise in declaration order, so settings are scoped and fixture exists before group
// is added to it.
class GuideGroupOperations : public testing::Test {
protected:
    test::ScopedSettings settings;
    GuideGroups fixture;
    std::shared_ptr<GuideGroupStore> group = fixture.add(Rect(0, 0, 1440, 900));
};

} // namespace

TEST_F(GuideGroupOperations, OffsetsAreClampedToWholePointsInsideTheWindow)
{
    const auto vertical = std::make_shared<GuideStore>(GuideType::vertical, *group, 0);
    const auto horizontal = std::make_shared<GuideStore>(GuideType::horizontal, *group, 0);
    // The upper bounds are the last whole point inside the window, 1439 wide and 899 high.
    // Fractions floor, so 12.7 gives 12 and −0.5 gives 0; infinity clamps to the bound and NaN
    // gives 0.
    const std::vector<std::tuple<double, double, double>> cases = {
        // written, vertical guide, horizontal guide
        {2000, 1439, 899},
        {-5, 0, 0},
        {12.7, 12, 12},
        {1439.9, 1439, 899},
        {899.5, 899, 899},
        {-0.5, 0, 0},
        {std::numeric_limits<double>::infinity(), 1439, 899},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& [written, x, y] : cases) {
        SCOPED_TRACE(written);
        vertical->setOffset(written);
        horizontal->setOffset(written);
        EXPECT_EQ(vertical->offset(), x);
        EXPECT_EQ(horizontal->offset(), y);
    }
    // Created with an offset outside the window, and without any window.
    EXPECT_EQ(GuideStore(GuideType::vertical, *group, 5000).offset(), 1439);
    // The placeholder has no window, so any offset becomes 0.
    EXPECT_EQ(GuideStore(GuideType::vertical, *GuideGroupStore::placeholder(), 300).offset(), 0);
}

TEST_F(GuideGroupOperations, CountsAndGapsDescribeTheListRightAfterEveryChange)
{
    EXPECT_TRUE(group->verticalGaps->empty());
    EXPECT_EQ(group->verticalGuideCount.get(), 0);

    group->appendGuide(GuideType::vertical, 300);
    // One guide splits the axis into two gaps: from 0 to the guide, and from the guide to the last
    // point.
    EXPECT_EQ(spans(group->verticalGaps.get()), (std::vector<std::pair<double, double>>{{0, 300}, {300, 1439}}));
    EXPECT_TRUE(group->horizontalGaps->empty());
    EXPECT_EQ(group->verticalGuideCount.get(), 1);
    EXPECT_EQ(group->horizontalGuideCount.get(), 0);

    // In list order 900 (clamped to 899), 0, 0: sorted, with gaps of length 0 kept.
    GuideGroups::append(*group, GuideType::horizontal, {900, 0, 0});
    // n guides give n + 1 gaps between neighbours in sorted order, with 0 and the last point as
    // the outer ends.
    EXPECT_EQ(spans(group->horizontalGaps.get()),
              (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}, {0, 899}, {899, 899}}));
    EXPECT_EQ(group->horizontalGuideCount.get(), 3);

    // guides()[0] is the vertical guide at 300; moving it updates the vertical gaps at once.
    group->guides()[0]->setOffset(700);
    EXPECT_EQ(spans(group->verticalGaps.get()), (std::vector<std::pair<double, double>>{{0, 700}, {700, 1439}}));

    // guides()[1] is the horizontal guide at 899, so removing it leaves 0, 0 and their three gaps.
    group->guides()[1]->isSelected = true;
    group->removeSelected();
    EXPECT_EQ(group->horizontalGuideCount.get(), 2);
    EXPECT_EQ(spans(group->horizontalGaps.get()), (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}, {0, 899}}));

    group->setGuides({});
    EXPECT_EQ(group->verticalGuideCount.get(), 0);
    EXPECT_EQ(group->horizontalGuideCount.get(), 0);
    EXPECT_TRUE(group->verticalGaps->empty());
    EXPECT_TRUE(group->horizontalGaps->empty());
}

TEST_F(GuideGroupOperations, EveryChangeOfTheListTellsTheToolStore)
{
    int notices = 0;
    const auto subscription = fixture.toolStore->objectWillChange.sink([&](const Void&) { ++notices; });
    // Appending, removing and replacing the list each send exactly one notice.
    group->appendGuide(GuideType::vertical, 10);
    EXPECT_EQ(notices, 1);
    group->guides()[0]->isSelected = true;
    group->removeSelected();
    EXPECT_EQ(notices, 2);
    group->setGuides({});
    EXPECT_EQ(notices, 3);
}

TEST_F(GuideGroupOperations, ShowingDistancesRecomputesTheGapsFirst)
{
    group->appendGuide(GuideType::vertical, 300);
    // The first gap's id before showing; a recomputed gap gets a new id even when its span is
    // unchanged.
    const QUuid before = group->verticalGaps.get()[0].id;
    bool gapsWereNewWhenShown = false;
    const auto subscription = group->showDistancesPublisher().sink(
        [&](const bool& shown) { gapsWereNewWhenShown = shown && group->verticalGaps.get()[0].id != before; });
    group->setShowDistances(true);
    EXPECT_TRUE(gapsWereNewWhenShown);
    EXPECT_EQ(spans(group->verticalGaps.get()), (std::vector<std::pair<double, double>>{{0, 300}, {300, 1439}}));
}

TEST_F(GuideGroupOperations, APressSelectsByItsModifiers)
{
    GuideGroups::append(*group, GuideType::vertical, {100, 200});
    GuideGroups::append(*group, GuideType::horizontal, {300});
    const auto& guides = group->guides();
    // Each row gives a name, the selection before, the pressed index, the modifiers and the
    // selection after, over guides v100, v200 and h300.
    const std::vector<std::tuple<const char*, std::vector<bool>, std::size_t, ModifierFlags, std::vector<bool>>> cases =
        {
            {"plain press", {true, false, true}, 1, 0, {false, true, false}},
            {"shift adds", {true, false, false}, 1, modifier::shift, {true, true, false}},
            {"shift keeps a selected guide", {true, false, false}, 0, modifier::shift, {true, false, false}},
            {"command toggles off", {true, true, false}, 0, modifier::command, {false, true, false}},
            {"command toggles on", {false, false, true}, 0, modifier::command, {true, false, true}},
            {"command wins over shift",
             {true, false, false},
             0,
             modifier::command | modifier::shift,
             {false, false, false}},
            {"option is a plain press", {true, false, true}, 2, modifier::option, {false, false, true}},
        };
    for (const auto& [name, before, pressed, modifiers, after] : cases) {
        SCOPED_TRACE(name);
        for (std::size_t i = 0; i < guides.size(); ++i)
            guides[i]->isSelected = before[i];
        guides[0]->isLocked = true; // the lock plays no part
        group->select(*guides[pressed], modifiers);
        EXPECT_EQ(selection(*group), after);
    }
}

TEST_F(GuideGroupOperations, DraggingMovesTheSelectedUnlockedGuidesOfTheTypeByWholePoints)
{
    GuideGroups::append(*group, GuideType::vertical, {100, 200, 300, 400});
    GuideGroups::append(*group, GuideType::horizontal, {500});
    const auto& guides = group->guides();
    // Selected are the first three verticals and the horizontal; guide 1 is locked and guide 3 is
    // unselected.
    for (std::size_t i : {0, 1, 2, 4})
        guides[i]->isSelected = true;
    guides[1]->isLocked = true;

    // A move of 25.6, floored: 100 → 125 and 300 → 325, while the locked 200, the unselected 400
    // and the horizontal guide stay put.
    group->drag(*guides[0], 125.6);
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{125, 200, 325, 400}));
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::horizontal), std::vector<double>{500});

    // The locked guide as the reference: the others move, it stays.
    group->drag(*guides[1], 190);
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{115, 200, 315, 400}));

    // An unselected guide moves nothing.
    group->drag(*guides[3], 900);
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{115, 200, 315, 400}));

    // Pushed against the edge, guides pile up there.
    group->drag(*guides[0], -200);
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{0, 200, 0, 400}));
    EXPECT_EQ(spans(group->verticalGaps.get()).front(), (std::pair<double, double>{0, 0}));
}

TEST_F(GuideGroupOperations, SnappingPrefersTheEdgeBeforeThePointerWithinTenPoints)
{
    DistanceInfo measurement;
    measurement.pivot = {500, 300};
    const std::vector<std::tuple<int, int, double>> vertical = {
        {10, 40, 489}, {11, 4, 505}, {0, 0, 499}, {11, 11, 777}, {3, 3, 496}};
    // A distance of 10 or less snaps: left 10 gives 500 − 10 − 1 = 489 and right 4 gives 500 + 4 +
    // 1 = 505. With both in reach the left wins, so 0 gives 499 and 3 gives 496; 11 on both sides
    // keeps 777.
    for (const auto& [left, right, expected] : vertical) {
        measurement.left = left;
        measurement.right = right;
        measurement.up = measurement.down = 50;
        EXPECT_EQ(GuideGroupStore::snapped(GuideType::vertical, 777, measurement), expected) << left << " " << right;
        // A horizontal guide ignores left and right; with up and down at 50 it keeps 777.
        EXPECT_EQ(GuideGroupStore::snapped(GuideType::horizontal, 777, measurement), 777);
    }
    const std::vector<std::tuple<int, int, double>> horizontal = {{10, 40, 289}, {11, 4, 305}, {11, 11, 777}};
    // The same rule applies on y about 300: up 10 gives 289 and down 4 gives 305.
    for (const auto& [up, down, expected] : horizontal) {
        measurement.up = up;
        measurement.down = down;
        measurement.left = measurement.right = 50;
        EXPECT_EQ(GuideGroupStore::snapped(GuideType::horizontal, 777, measurement), expected) << up << " " << down;
    }
    // Without Shift held the position is kept as it is.
    EXPECT_EQ(group->snapToEdge(GuideType::vertical, 123.4), 123.4);
}

TEST_F(GuideGroupOperations, KeyboardMovesTakeLockedGuidesAlong)
{
    GuideGroups::append(*group, GuideType::vertical, {4, 300, 600});
    group->guides()[0]->isSelected = true;
    group->guides()[0]->isLocked = true;
    group->guides()[1]->isSelected = true;
    // Both selected guides move, the locked one included: 4 → 14 and 300 → 310.
    group->moveSelected(GuideType::vertical, 10);
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{14, 310, 600}));
    // 14 − 20 clamps to 0, and 310 − 20 = 290.
    group->moveSelected(GuideType::vertical, -20);
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{0, 290, 600}));
    // No horizontal guide is selected, so nothing moves.
    group->moveSelected(GuideType::horizontal, 10);
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), (std::vector<double>{0, 290, 600}));
}

TEST_F(GuideGroupOperations, SelectAllTogglesOneTypeAndLockingSwapsEachSelectedGuide)
{
    GuideGroups::append(*group, GuideType::horizontal, {10, 20, 30});
    GuideGroups::append(*group, GuideType::vertical, {40});
    const auto& guides = group->guides();
    guides[0]->isSelected = true;
    guides[1]->isSelected = true;
    guides[3]->isSelected = true;
    // Not every horizontal guide is selected, so all three become selected; the vertical guide's
    // selection is left alone.
    group->toggleSelectAll(GuideType::horizontal);
    EXPECT_EQ(selection(*group), (std::vector<bool>{true, true, true, true}));
    // All horizontals are now selected, so this clears them.
    group->toggleSelectAll(GuideType::horizontal);
    EXPECT_EQ(selection(*group), (std::vector<bool>{false, false, false, true}));

    guides[0]->isSelected = true;
    guides[0]->isLocked = true;
    // Each selected guide flips on its own: guide 0 goes from locked to unlocked and guide 3 from
    // unlocked to locked, while unselected guide 1 stays unlocked.
    group->toggleLock();
    EXPECT_FALSE(guides[0]->isLocked.get());
    EXPECT_FALSE(guides[1]->isLocked.get());
    EXPECT_TRUE(guides[3]->isLocked.get());

    GuideGroups other;
    const auto empty = other.add(Rect(0, 0, 100, 100));
    // An empty group toggles nothing.
    empty->toggleSelectAll(GuideType::vertical);
    EXPECT_TRUE(empty->guides().empty());
}

TEST_F(GuideGroupOperations, DistributingSpreadsTheUnlockedGuidesInOffsetOrder)
{
    const auto narrow = fixture.add(Rect(0, 0, 1000, 800), 2);
    GuideGroups::append(*narrow, GuideType::vertical, {700, 10, 400});
    // Taken in offset order, 10, 400 and 700 become 0, 500 and 999 over width 1000, then read back
    // in list order.
    narrow->distribute(GuideType::vertical);
    EXPECT_EQ(GuideGroups::offsets(*narrow, GuideType::vertical), (std::vector<double>{999, 0, 500}));

    narrow->setGuides({});
    GuideGroups::append(*narrow, GuideType::vertical, {1, 2, 3, 4});
    narrow->distribute(GuideType::vertical);
    // 999 splits into three steps of 333.
    EXPECT_EQ(GuideGroups::offsets(*narrow, GuideType::vertical), (std::vector<double>{0, 333, 666, 999}));

    // A locked guide keeps its place and does not count; one unlocked guide alone stays put.
    narrow->setGuides({});
    GuideGroups::append(*narrow, GuideType::vertical, {900, 100, 50});
    narrow->guides()[0]->isLocked = true;
    // The locked 900 is left out, so 50 and 100 spread to 0 and 999.
    narrow->distribute(GuideType::vertical);
    EXPECT_EQ(GuideGroups::offsets(*narrow, GuideType::vertical), (std::vector<double>{900, 999, 0}));
    narrow->guides()[1]->isLocked = true;
    // Only the guide at 0 is still unlocked, and a single guide is not moved.
    narrow->distribute(GuideType::vertical);
    EXPECT_EQ(GuideGroups::offsets(*narrow, GuideType::vertical), (std::vector<double>{900, 999, 0}));

    // Guides of equal offsets keep their list order.
    narrow->setGuides({});
    GuideGroups::append(*narrow, GuideType::horizontal, {300, 300, 300});
    // Height 800 gives a last point of 799; the middle step of 399.5 is stored as 400, unlike
    // setOffset's flooring, and the equal offsets are assigned in list order.
    narrow->distribute(GuideType::horizontal);
    EXPECT_EQ(GuideGroups::offsets(*narrow, GuideType::horizontal), (std::vector<double>{0, 400, 799}));
}

TEST_F(GuideGroupOperations, AddingAtTheMouseConvertsItIntoTheWindowsPoints)
{
    test::FakePointerSource pointer;
    const auto right = fixture.add(Rect(1440, 100, 1920, 1080), 2);
    // x 1690.9 − 1440 = 250.9 floors to 250; with origin y 100 and height 1080, 100 + 1080 −
    // 1139.8 = 40.2 floors to 40.
    pointer.location = {1440 + 250.9, 100 + 1080 - 40.2};
    right->addGuide(GuideType::vertical);
    right->addGuide(GuideType::horizontal);
    EXPECT_EQ(GuideGroups::offsets(*right, GuideType::vertical), std::vector<double>{250});
    EXPECT_EQ(GuideGroups::offsets(*right, GuideType::horizontal), std::vector<double>{40});

    // Off its screen the offset is clamped along the axis; without a window nothing is added.
    pointer.location = {100, 5000};
    right->addGuide(GuideType::vertical);
    right->addGuide(GuideType::horizontal);
    // x 100 lies left of the window and 1180 − 5000 is negative, so both new offsets come out 0.
    EXPECT_EQ(GuideGroups::offsets(*right, GuideType::vertical), (std::vector<double>{250, 0}));
    EXPECT_EQ(GuideGroups::offsets(*right, GuideType::horizontal), (std::vector<double>{40, 0}));
    GuideGroupStore::placeholder()->addGuide(GuideType::vertical);
    EXPECT_TRUE(GuideGroupStore::placeholder()->guides().empty());
}
