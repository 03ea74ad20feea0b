/*
 * Checks which guide actions a group enables, and how perform applies actions to the tool store's
 * active group rather than to the screen under the pointer. It also checks that actions parse from
 * their raw names. GuideGroups builds groups whose windows have the given frames, and the fake
 * pointer supplies the mouse location.
 */
#include "tools/guide/GuideActionType.h"

#include "support/FakePointerSource.h"
#include "support/TestSettings.h"
#include "tools/guide/GuideTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;
using test::GuideGroups;

namespace {

// Keeps the enabled actions in allCases order, so the expected vectors below must list them in
// that order.
std::vector<GuideActionType> enabledFor(const GuideGroupStore& group)
{
    std::vector<GuideActionType> result;
    for (auto action : allCases<GuideActionType>()) {
        if (isEnabled(action, group))
            result.push_back(action);
    }
    return result;
}

} // namespace

TEST(GuideActionType, DeletingNeedsAGuideAndDistributingTwoOfItsKind)
{
    test::ScopedSettings settings;
    GuideGroups fixture;
    const auto group = fixture.add(Rect(0, 0, 1440, 900));
    using A = GuideActionType;
    // An empty group enables only the three add actions.
    EXPECT_EQ(enabledFor(*group), (std::vector{A::addVerticalGuide, A::addHorizontalGuide, A::addCrossGuides}));

    GuideGroups::append(*group, GuideType::vertical, {100, 200});
    GuideGroups::append(*group, GuideType::horizontal, {300});
    // Two vertical guides enable distributing horizontally, but the lone horizontal guide does not
    // enable distributing vertically.
    EXPECT_EQ(enabledFor(*group),
              (std::vector{A::addVerticalGuide, A::addHorizontalGuide, A::addCrossGuides, A::deleteGuides,
                           A::distributeHorizontally}));

    group->guides()[0]->isLocked = true;
    GuideGroups::append(*group, GuideType::horizontal, {400});
    // The second horizontal guide adds distributeVertically, giving six even with a locked guide
    // present.
    EXPECT_EQ(enabledFor(*group).size(), 6u) << "locks do not disable distributing";
}

TEST(GuideActionType, ActionsWorkOnTheActiveGroup)
{
    test::ScopedSettings settings;
    test::FakePointerSource pointer;
    GuideGroups fixture;
    auto& store = *fixture.toolStore;
    const auto left = fixture.add(Rect(0, 0, 1440, 900), 1);
    const auto right = fixture.add(Rect(1440, 0, 1000, 800), 2);

    // The placeholder has no window: adding adds nothing.
    perform(GuideActionType::addCrossGuides, store);
    EXPECT_TRUE(GuideGroupStore::placeholder()->guides().empty());

    // The pointer over the left screen, the panel's group on the right one: the guides land on
    // the right group's window, clamped along their axis.
    store.activeGroup = right;
    // x 400 lies left of the right window, so the vertical guide clamps to 0; the horizontal
    // offset counts up from the window's bottom, 800 − 600 = 200.
    pointer.location = {400, 600};
    perform(GuideActionType::addCrossGuides, store);
    ASSERT_EQ(right->guides().size(), 2u);
    EXPECT_EQ(right->guides()[0]->type, GuideType::vertical);
    EXPECT_EQ(right->guides()[0]->offset(), 0);
    EXPECT_EQ(right->guides()[1]->type, GuideType::horizontal);
    EXPECT_EQ(right->guides()[1]->offset(), 200);
    EXPECT_TRUE(left->guides().empty());

    pointer.location = {1440 + 700, 790};
    perform(GuideActionType::addVerticalGuide, store);
    perform(GuideActionType::addHorizontalGuide, store);
    perform(GuideActionType::addVerticalGuide, store);
    // Distributing horizontally spreads the vertical guides.
    perform(GuideActionType::distributeHorizontally, store);
    // Verticals at 0, 700 and 700 spread over width 1000 to 0, 500 and 999, with the equal 700s
    // keeping list order; the horizontals 200 and 10 are untouched.
    EXPECT_EQ(GuideGroups::offsets(*right, GuideType::vertical), (std::vector<double>{0, 500, 999}));
    EXPECT_EQ(GuideGroups::offsets(*right, GuideType::horizontal), (std::vector<double>{200, 10}));
    perform(GuideActionType::distributeVertically, store);
    // Sorted by offset, 10 goes to 0 and 200 goes to 799, so in list order they read 799, 0.
    EXPECT_EQ(GuideGroups::offsets(*right, GuideType::horizontal), (std::vector<double>{799, 0}));

    right->guides()[0]->isLocked = true;
    // The locked guide is deleted along with the rest.
    perform(GuideActionType::deleteGuides, store);
    EXPECT_TRUE(right->guides().empty());
    EXPECT_EQ(right->verticalGuideCount.get(), 0);
}

TEST(GuideActionType, ReadsFromItsRawValue)
{
    EXPECT_EQ(fromRawValue<GuideActionType>("deleteGuides"), GuideActionType::deleteGuides);
    // An unknown name gives nullopt.
    EXPECT_EQ(fromRawValue<GuideActionType>("deleteAll"), std::nullopt);
}
