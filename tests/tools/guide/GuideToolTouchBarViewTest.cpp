/*
 * Tests the Guide tool's Touch Bar view against a GuideGroups fixture whose tool store holds one
 * group per screen rect. The first test checks that a guide window and the panel window each
 * publish only their own item, and that both items host this view. The other tests build the view
 * on the fixture's tool store, host it, and drive its buttons and distances toggle. They check
 * that each action lands on whichever group is active when the action runs.
 */
#include "tools/guide/GuideToolTouchBarView.h"

#include "support/FakeClock.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TouchBarTesting.h"
#include "support/ViewTesting.h"
#include "tools/guide/GuidePanelWindow.h"
#include "tools/guide/GuideTesting.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarToggle.h"

#include <gtest/gtest.h>

using namespace solvandra;
using test::GuideGroups;

TEST(GuideToolTouchBarView, GuideWindowsAndThePanelEachMakeOnlyTheirOwnItem)
{
    test::ScopedSettings settings;
    test::FakeScreens screens({test::FakeScreens::screen(Rect(0, 0, 800, 600))});
    GuideGroups fixture;
    fixture.add(Rect(0, 0, 800, 600));
    test::expectItemsOnlyFor(*fixture.windows.front(), {"guide.actions"});
    GuidePanelWindow panel(fixture.toolStore);
    test::expectItemsOnlyFor(panel, {"guidePanel.actions"});
    // The same view, on the same store.
    EXPECT_NE(test::itemView<GuideToolTouchBarView>(*fixture.windows.front(), "guide.actions"), nullptr);
    EXPECT_NE(test::itemView<GuideToolTouchBarView>(panel, "guidePanel.actions"), nullptr);
}

TEST(GuideToolTouchBarView, ButtonsActOnTheActiveGroupAndAreNeverDisabled)
{
    test::ScopedSettings settings;
    test::FakePointerSource pointer;
    GuideGroups fixture;
    const auto left = fixture.add(Rect(0, 0, 1440, 900), 1);
    const auto right = fixture.add(Rect(1440, 0, 1000, 800), 2);
    fixture.toolStore->activeGroup = right;
    auto* view = new GuideToolTouchBarView(fixture.toolStore);
    test::ViewHost host(view);

    using A = GuideActionType;
    // Every action type is checked, and this happens before any guide exists, so an empty group
    // must not disable a button.
    for (auto action : allCases<GuideActionType>())
        EXPECT_TRUE(view->actionButton(action)->isEnabled()) << rawValue(action); // also with no guide at all

    // The right screen starts at x 1440, so this point lies 300 points inside it; the active right
    // group gets the pair of cross guides, vertical first, and the left group gets nothing.
    pointer.location = {1440 + 300, 500};
    view->actionButton(A::addCrossGuides)->tap();
    ASSERT_EQ(right->guides().size(), 2u);
    EXPECT_EQ(right->guides()[0]->type, GuideType::vertical);
    EXPECT_EQ(right->guides()[1]->type, GuideType::horizontal);
    EXPECT_TRUE(left->guides().empty());

    // Locking the second guide does not spare it: deleteGuides still empties the group.
    right->guides()[1]->isLocked = true;
    view->actionButton(A::deleteGuides)->tap();
    EXPECT_TRUE(right->guides().empty());
    view->actionButton(A::distributeVertically)->tap(); // nothing to spread: no change, no harm
    EXPECT_TRUE(right->guides().empty());
}

TEST(GuideToolTouchBarView, TheDistancesSwitchFlipsTheGroupActiveWhenItActs)
{
    test::ScopedSettings settings;
    test::FakeClock clock;
    GuideGroups fixture;
    const auto left = fixture.add(Rect(0, 0, 1440, 900), 1);
    const auto right = fixture.add(Rect(1440, 0, 1000, 800), 2);
    fixture.toolStore->activeGroup = left;
    auto* view = new GuideToolTouchBarView(fixture.toolStore);
    test::ViewHost host(view);

    EXPECT_FALSE(view->distancesToggle()->isOn());
    // The toggle acts only after a delay, which the fake clock controls; the active group changes
    // before that delay ends.
    view->distancesToggle()->tap();
    // Another screen's group becomes active before the toggle acts.
    fixture.toolStore->activeGroup = right;
    // Advancing 0.2 seconds lets the toggle act, and it acts on the group active at that moment,
    // so right gets showDistances and left keeps false.
    clock.advance(0.2);
    EXPECT_FALSE(left->showDistances());
    EXPECT_TRUE(right->showDistances());
    EXPECT_TRUE(view->distancesToggle()->isOn());

    fixture.toolStore->activeGroup = left;
    // One run-loop pass lets the toggle re-read its state from the newly active left group, whose
    // distances are off.
    test::runOnePass();
    EXPECT_FALSE(view->distancesToggle()->isOn()); // follows the new group
}
