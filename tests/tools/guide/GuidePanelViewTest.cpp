/*
 * Tests the guide panel's view against a tool store that holds two guide groups on their own
 * windows. The first group starts with guides, and the panel window is brought to the front before
 * each test. Each test changes the tool store's active group, a group's guides or a store flag,
 * then calls settle so the view catches up. After that it reads the view's buttons, counts view,
 * distances switch or tooltips. Clicks go through test::click at a control's centre, so they reach
 * the group the way a pointer click would.
 */
#include "tools/guide/GuidePanelView.h"

#include "common/ImageButton.h"
#include "common/ImageToggleButton.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "support/FakePointerSource.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ToolTipTesting.h"
#include "support/ViewTesting.h"
#include "tools/guide/GuidePanelWindow.h"
#include "tools/guide/GuideTesting.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;
using test::GuideGroups;
using A = GuideActionType;

namespace {

class GuidePanel : public testing::Test {
protected:
    // The first group gets two vertical guides (100, 200) and one horizontal (300). With these,
    // the tests below expect delete and distribute-horizontally to be enabled but not
    // distribute-vertically.
    GuidePanel()
    {
        group->appendGuide(GuideType::vertical, 100);
        group->appendGuide(GuideType::vertical, 200);
        group->appendGuide(GuideType::horizontal, 300);
        window->orderFront();
        // Lets the window's show events run before any test reads the view.
        QApplication::processEvents();
    }

    // What the panel shows once it has followed the store (on the next pass).
    void settle()
    {
        // One pass of the test run loop delivers the store's change to the view; the Qt events
        // that pass posts are then handled so the view reflects it.
        test::runOnePass();
        QApplication::processEvents();
    }

    // Keeps the actions whose button reports isEnabled, in allCases order, so the expected vectors
    // must list actions in that same order.
    std::vector<A> enabledButtons() const
    {
        std::vector<A> result;
        for (auto action : allCases<A>()) {
            if (window->view()->button(action)->environment().isEnabled)
                result.push_back(action);
        }
        return result;
    }

    test::ScopedSettings settings;
    test::SharedSettings shared;
    test::FakePointerSource pointer;
    GuideGroups fixture;
    std::shared_ptr<GuideGroupStore> group = fixture.add(Rect(0, 0, 1440, 900), 1);
    // A second group to the right of the first, never given guides, to show that actions touch
    // only the active group.
    std::shared_ptr<GuideGroupStore> other = fixture.add(Rect(1440, 0, 1000, 800), 2);
    // The panel follows the same tool store the groups were added to, so setting activeGroup there
    // is what the view tracks.
    std::shared_ptr<GuidePanelWindow> window = std::make_shared<GuidePanelWindow>(fixture.toolStore);
};

} // namespace

TEST_F(GuidePanel, CountsAndButtonsFollowTheActiveGroup)
{
    auto& store = *fixture.toolStore;
    store.activeGroup = GuideGroupStore::placeholder();
    settle();
    // The placeholder group has no guides, so only the three add buttons stay enabled.
    EXPECT_EQ(window->view()->countsView()->group(), GuideGroupStore::placeholder());
    EXPECT_EQ(enabledButtons(), (std::vector{A::addVerticalGuide, A::addHorizontalGuide, A::addCrossGuides}));

    store.activeGroup = group;
    settle();
    EXPECT_EQ(window->view()->countsView()->group(), group);
    // Two vertical guides enable distribute-horizontally; the single horizontal guide is not
    // enough for distribute-vertically.
    EXPECT_EQ(enabledButtons(),
              (std::vector{A::addVerticalGuide, A::addHorizontalGuide, A::addCrossGuides, A::deleteGuides,
                           A::distributeHorizontally}));

    // A change of the group's guides reaches the panel through the tool store.
    group->appendGuide(GuideType::horizontal, 400);
    settle();
    // A second horizontal guide enables the last button, so all six are enabled.
    EXPECT_EQ(enabledButtons().size(), 6u);
}

TEST_F(GuidePanel, ButtonsActOnTheActiveGroup)
{
    fixture.toolStore->activeGroup = group;
    settle();
    group->guides()[0]->isLocked = true;
    // The first guide is locked just before this click, and the deletion still removes it.
    test::click(window->view()->button(A::deleteGuides), window->view()->button(A::deleteGuides)->rect().center());
    EXPECT_TRUE(group->guides().empty()) << "locked guides go too";
    settle();
    EXPECT_EQ(enabledButtons(), (std::vector{A::addVerticalGuide, A::addHorizontalGuide, A::addCrossGuides}));

    // The pointer over the panel: the guides land at its place in the active group's window.
    pointer.location = {640, 500};
    test::click(window->view()->button(A::addCrossGuides), window->view()->button(A::addCrossGuides)->rect().center());
    // The pointer at (640, 500) in y-up screen points lands at vertical offset 640 and, in the
    // 900-point-high window, horizontal offset 900 - 500 = 400.
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::vertical), std::vector<double>{640});
    EXPECT_EQ(GuideGroups::offsets(*group, GuideType::horizontal), std::vector<double>{400});
    EXPECT_TRUE(other->guides().empty());

    // A disabled button does nothing.
    const auto before = group->guides();
    // With one vertical guide left, distribute-horizontally is disabled, so this click leaves the
    // guides as they were.
    test::click(window->view()->button(A::distributeHorizontally),
                window->view()->button(A::distributeHorizontally)->rect().center());
    EXPECT_EQ(group->guides(), before);
}

TEST_F(GuidePanel, TheSwitchShowsTheActiveGroupsDistancesOnly)
{
    fixture.toolStore->activeGroup = group;
    settle();
    ImageToggleButton* distances = window->view()->distancesSwitch();
    EXPECT_FALSE(distances->isSelected());
    test::click(distances, distances->rect().center());
    // The click sets the group's flag at once, but the switch shows it only after the next settle.
    EXPECT_TRUE(group->showDistances());
    EXPECT_FALSE(other->showDistances());
    settle();
    EXPECT_TRUE(distances->isSelected());

    fixture.toolStore->activeGroup = other;
    settle();
    // The other group has never shown distances, so the switch turns off when it becomes active.
    EXPECT_FALSE(distances->isSelected());
    // Switched elsewhere (by a key): the switch follows.
    other->setShowDistances(true);
    settle();
    EXPECT_TRUE(distances->isSelected());
}

TEST_F(GuidePanel, TheAccentShowsWhileTheGuideToolIsActive)
{
    // The mode is fixed so the colours compared below come from one known palette.
    Theme::shared().setMode(InterfaceMode::light);
    const BaseColorTheme& colors = Theme::shared().color();
    fixture.toolStore->isActive = false;
    settle();
    EXPECT_EQ(window->view()->countsView()->markerColor(), colors.inactiveText);
    // While the tool is inactive, the marker uses inactiveText and the switch uses
    // secondaryControl; both turn to primary once it is active.
    EXPECT_EQ(window->view()->distancesSwitch()->style().activeColor, colors.secondaryControl);
    fixture.toolStore->isActive = true;
    settle();
    EXPECT_EQ(window->view()->countsView()->markerColor(), colors.primary);
    EXPECT_EQ(window->view()->distancesSwitch()->style().activeColor, colors.primary);
}

TEST_F(GuidePanel, EveryControlHasItsTooltipWhileEnabled)
{
    // A second horizontal guide enables every button, so each one has its tooltip.
    group->appendGuide(GuideType::horizontal, 400);
    fixture.toolStore->activeGroup = group;
    settle();
    const std::vector<std::pair<QWidget*, QString>> controls = {
        {window->view()->button(A::addVerticalGuide), "Add vertical guide"},
        {window->view()->button(A::addHorizontalGuide), "Add horizontal guide"},
        {window->view()->button(A::addCrossGuides), "Add cross guide"},
        {window->view()->button(A::deleteGuides), "Delete guides"},
        {window->view()->button(A::distributeHorizontally), "Distribute guides horizontally"},
        {window->view()->button(A::distributeVertically), "Distribute guides vertically"},
        {window->view()->distancesSwitch(), "Toggle distances"},
    };
    for (const auto& [control, text] : controls)
        EXPECT_EQ(test::toolTipText(control), text);

    fixture.toolStore->activeGroup = other;
    settle();
    // The other group has no guides, so delete is disabled and its tooltip is empty, while an
    // always-enabled add button keeps its text.
    EXPECT_EQ(test::toolTipText(window->view()->button(A::deleteGuides)), "");
    EXPECT_EQ(test::toolTipText(window->view()->button(A::addVerticalGuide)), "Add vertical guide");
}
