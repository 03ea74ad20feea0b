/*
 * Checks the frame store's keyboard shortcut actions against a fake frame window. Each test sets
 * store values or the window frame, calls handleShortcut with one action, and then reads back the
 * store. It also reads the frame changes the fake window recorded and whether they were animated.
 * The action list, its categories, its descriptions and raw values, and the bundled shortcut table
 * are checked too.
 */
#include "tools/frame/FrameStore.h"

#include "support/FakeFrameWindow.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace solvandra;
using A = FrameStore::ShortcutAction;

namespace {

// Members are built in declaration order. The test settings, the one 1280 x 800 screen and the
// notice settings exist before the store, and the fake window is made last with a pointer to that
// store.
class FrameActionsTest : public ::testing::Test {
protected:
    FrameActionsTest() { frameStore.window = window; }

    // Sets the frame without animation on both the window and the store, then clears the recorded
    // changes. That way a test sees only the changes its own action makes.
    void setFrame(Rect frame)
    {
        window->setWindowFrame(frame, false);
        window->changes.clear();
        frameStore.frame = frame;
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::SharedSettings notices;
    FrameStore frameStore;
    std::shared_ptr<test::FakeFrameWindow> window = std::make_shared<test::FakeFrameWindow>(&frameStore);
};

const double golden = FrameStore::goldenRatio;

} // namespace

TEST_F(FrameActionsTest, CountsNeverGoBelowOneAndTheGutterNeverBelowZero)
{
    const struct {
        A action;
        Published<double>* value;
        double from;
        double to;
    } cases[] = {
        {A::decreaseRowsBy1, &frameStore.rows, 1, 1},
        {A::decreaseRowsBy1, &frameStore.rows, 1.5, 1},
        {A::decreaseRowsBy1, &frameStore.rows, 4, 3},
        {A::increaseRowsBy1, &frameStore.rows, 4, 5},
        {A::increaseRowsBy1, &frameStore.rows, -7, 1},
        {A::decreaseColumnsBy1, &frameStore.columns, 1, 1},
        {A::increaseColumnsBy1, &frameStore.columns, 11, 12},
        {A::decreaseGutterBy1, &frameStore.gutter, 0, 0},
        {A::decreaseGutterBy1, &frameStore.gutter, 0.5, 0},
        {A::increaseGutterBy1, &frameStore.gutter, 0.5, 1.5},
        {A::increaseGutterBy1, &frameStore.gutter, std::nan(""), 0},
    };
    // Each case writes its start value straight to the field before the action, and the bounds
    // apply to the result. Rows of 1.5 minus 1 give 0.5, raised to 1, and -7 plus 1 gives -6, also
    // raised to 1. A gutter of 0.5 minus 1 gives -0.5, raised to 0. A NaN gutter ends at 0 after
    // an increase.
    for (const auto& c : cases) {
        *c.value = c.from;
        frameStore.handleShortcut(c.action);
        EXPECT_EQ(c.value->get(), c.to) << rawValue(c.action) << " from " << c.from;
    }
}

TEST_F(FrameActionsTest, InGoldenGridModeTheColumnKeysChangeTheDivisions)
{
    // In golden grid mode the column keys change goldenDivisions instead: 5 becomes 6, then two
    // decreases give 4, and columns stays at 3. Row keys still change rows, which goes from its
    // starting 1 to 2.
    frameStore.mode = FrameMode::goldenGrid;
    frameStore.columns = 3;
    frameStore.goldenDivisions = 5;
    frameStore.handleShortcut(A::increaseColumnsBy1);
    EXPECT_EQ(frameStore.goldenDivisions.get(), 6);
    frameStore.handleShortcut(A::decreaseColumnsBy1);
    frameStore.handleShortcut(A::decreaseColumnsBy1);
    EXPECT_EQ(frameStore.goldenDivisions.get(), 4);
    EXPECT_EQ(frameStore.columns.get(), 3);
    frameStore.handleShortcut(A::increaseRowsBy1);
    EXPECT_EQ(frameStore.rows.get(), 2);
}

TEST_F(FrameActionsTest, TogglesAndCyclesChangeTheirValueAndOnlyTheModeTellsTheUser)
{
    // Toggles and the corner cycle show no notice, so the shown count must not change.
    const int shown = Notifier::shared().shownCount();
    frameStore.handleShortcut(A::toggleThickBorder);
    frameStore.handleShortcut(A::toggleInfo);
    EXPECT_TRUE(frameStore.hasThickBorder.get());
    EXPECT_FALSE(frameStore.hasOverlay.get());
    // The corner cycle goes bottom left, then top left, then top right.
    frameStore.goldenGridCorner = CornerType::bottomLeft;
    frameStore.handleShortcut(A::cycleGoldenGridCorner);
    EXPECT_EQ(frameStore.goldenGridCorner.get(), CornerType::topLeft);
    frameStore.handleShortcut(A::cycleGoldenGridCorner);
    EXPECT_EQ(frameStore.goldenGridCorner.get(), CornerType::topRight);
    EXPECT_EQ(Notifier::shared().shownCount(), shown);

    // From the starting grid mode, cycling goes to golden grid and then back to grid. Each step
    // shows a 3-second notice with the icon named frame-tool and the mode's title as its value.
    for (const auto& [mode, title] :
         {std::pair{FrameMode::goldenGrid, "Golden Grid"}, std::pair{FrameMode::grid, "Grid"}}) {
        frameStore.handleShortcut(A::cycleMode);
        EXPECT_EQ(frameStore.mode.get(), mode);
        const auto& notice = Notifier::shared().lastNotice();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->content.icon, "frame-tool");
        EXPECT_EQ(notice->duration, 3);
        const auto* value = std::get_if<LabelledValue>(&notice->content.message);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->value, title);
    }
}

TEST_F(FrameActionsTest, MovesShiftTheWindowWithoutResizingIt)
{
    // The cases run in order from one frame, each move starting where the last one left the
    // window. Left 1 gives 99, left 10 gives 89, and right 1 and right 10 return to 100. Up adds
    // to y, giving 101 and 111, and down subtracts, giving 110 and 100. The size stays 400 x 300
    // throughout.
    setFrame(Rect(100, 100, 400, 300));
    const struct {
        A action;
        Point origin;
    } cases[] = {
        {A::moveLeftBy1, {99, 100}},    {A::moveLeftBy10, {89, 100}},  {A::moveRightBy1, {90, 100}},
        {A::moveRightBy10, {100, 100}}, {A::moveUpBy1, {100, 101}},    {A::moveUpBy10, {100, 111}},
        {A::moveDownBy1, {100, 110}},   {A::moveDownBy10, {100, 100}},
    };
    for (const auto& c : cases) {
        frameStore.handleShortcut(c.action);
        EXPECT_EQ(window->changes.back(), (test::FakeFrameWindow::Change{Rect(c.origin, Size{400, 300}), false}))
            << rawValue(c.action);
    }
    // A move is no resize: the store keeps the frame it had.
    frameStore.frame = Rect(1, 2, 400, 300);
    frameStore.handleShortcut(A::moveLeftBy10);
    EXPECT_EQ(frameStore.frame.get(), Rect(1, 2, 400, 300));
}

TEST_F(FrameActionsTest, TheKeyboardResizeStopsAtTheMinimumAndKeepsTheGoldenRatio)
{
    const struct {
        const char* name;
        FrameMode mode;
        std::optional<Size> ratio;
        Rect from;
        A action;
        Size to;
    } cases[] = {
        {"grid wider", FrameMode::grid, std::nullopt, Rect(5, 6, 400, 300), A::increaseWidthBy10, {410, 300}},
        {"grid taller", FrameMode::grid, std::nullopt, Rect(5, 6, 400, 300), A::increaseHeightBy1, {400, 301}},
        {"grid narrow", FrameMode::grid, std::nullopt, Rect(5, 6, 70, 300), A::decreaseWidthBy10, {64, 300}},
        {"grid low", FrameMode::grid, std::nullopt, Rect(5, 6, 70, 65), A::decreaseHeightBy1, {70, 64}},
        {"golden narrower",
         FrameMode::goldenGrid,
         Size{golden, 1},
         Rect(5, 6, 74, 45.73),
         A::decreaseWidthBy10,
         {64, 64 / golden}},
        {"golden taller",
         FrameMode::goldenGrid,
         Size{golden, 1},
         Rect(5, 6, 485.41, 300),
         A::increaseHeightBy10,
         {310 * golden, 310}},
        {"golden vertical wider",
         FrameMode::goldenGrid,
         Size{1, golden},
         Rect(5, 6, 300, 485.41),
         A::increaseWidthBy1,
         {301, 301 * golden}},
    };
    // Each case starts from a fresh frame, with its mode set and its ratio given to the fake
    // window. The origin never moves and the change is never animated. Narrowing 70 by 10 stops at
    // 64, not 60. With a golden ratio the other side follows. A width of 74 less 10 is 64, so the
    // height becomes 64 / golden. A height of 300 plus 10 is 310, so the width becomes 310 times
    // golden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frameStore.mode = c.mode;
        window->ratio = c.ratio;
        setFrame(c.from);
        frameStore.handleShortcut(c.action);
        ASSERT_EQ(window->changes.size(), 1u);
        EXPECT_EQ(window->changes[0].frame.origin, c.from.origin);
        EXPECT_NEAR(window->changes[0].frame.size.width, c.to.width, 1e-9);
        EXPECT_NEAR(window->changes[0].frame.size.height, c.to.height, 1e-9);
        EXPECT_FALSE(window->changes[0].animated);
    }
    // 64 / golden is about 39.55, the height that the golden narrowing case reaches.
    EXPECT_NEAR(64 / golden, 39.55, 0.005);
    // The resize reaches the store's frame through the window.
    EXPECT_NEAR(frameStore.frame->size.height, 301 * golden, 1e-9);
}

TEST_F(FrameActionsTest, FlipSwapsTheSidesAtTheSameOriginAndKeepsAGoldenFrameGolden)
{
    setFrame(Rect(100, 100, 400, 300));
    // A flip swaps width and height at the same origin as one animated change, and the store's
    // frame follows.
    frameStore.handleShortcut(A::flipFrame);
    EXPECT_EQ(window->changes, (std::vector<test::FakeFrameWindow::Change>{{Rect(100, 100, 300, 400), true}}));
    EXPECT_EQ(frameStore.frame.get(), Rect(100, 100, 300, 400));

    frameStore.mode = FrameMode::goldenGrid;
    window->ratio = Size{golden, 1};
    setFrame(Rect(100, 100, 300 * golden, 300));
    // For a golden frame the fake window records two changes. The first is the swap to 300 by 300
    // times golden. The second comes after the ratio has turned to 1 by golden, and keeps that
    // size and origin.
    frameStore.handleShortcut(A::flipFrame);
    ASSERT_EQ(window->changes.size(), 2u);
    EXPECT_EQ(window->changes[0].frame.size, (Size{300, 300 * golden}));
    EXPECT_EQ(window->ratio, (Size{1, golden}));
    EXPECT_NEAR(window->changes[1].frame.size.height, 300 * golden, 1e-9);
    EXPECT_EQ(window->changes[1].frame.size.width, 300);
    EXPECT_EQ(window->changes[1].frame.origin, (Point{100, 100}));
}

TEST_F(FrameActionsTest, WindowActionsDoNothingWithoutTheWindow)
{
    // Only the store's reference is cleared. The fixture's pointer keeps the fake window alive, so
    // its change list can still be checked. The snapshot actions open no dialog either.
    frameStore.window.reset();
    for (A action :
         {A::flipFrame, A::moveLeftBy1, A::increaseWidthBy10, A::copySnapshotToClipboard, A::saveSnapshotToFile})
        frameStore.handleShortcut(action);
    EXPECT_TRUE(window->changes.empty());
    EXPECT_EQ(frameStore.visibleDialog.get(), VisibleDialogType::none);
}

TEST_F(FrameActionsTest, ThirtyOneActionsInFiveCategoriesWithTheirTexts)
{
    // The five categories hold 7 + 4 + 4 + 8 + 8 = 31 actions. The multiset shows that each action
    // is listed in exactly one category.
    const auto all = allCases<A>();
    ASSERT_EQ(all.size(), 31u);
    std::multiset<A> listed;
    const std::vector<std::pair<FrameStore::Category, std::size_t>> categories = {
        {FrameStore::Category::gridControl, 7},
        {FrameStore::Category::displayBehavior, 4},
        {FrameStore::Category::copyingSnapshot, 4},
        {FrameStore::Category::windowMovement, 8},
        {FrameStore::Category::windowSizing, 8}};
    EXPECT_EQ(allCases<FrameStore::Category>().size(), categories.size());
    for (const auto& [category, count] : categories) {
        const auto actions = FrameStore::actions(category);
        EXPECT_EQ(actions.size(), count) << rawValue(category);
        listed.insert(actions.begin(), actions.end());
    }
    for (A action : all) {
        EXPECT_EQ(listed.count(action), 1u) << rawValue(action);
        EXPECT_FALSE(FrameStore::description(action).isEmpty());
        // Every raw value must map back to its own action.
        EXPECT_EQ(fromRawValue<A>(rawValue(action)), action);
    }
    EXPECT_EQ(FrameStore::actions(FrameStore::Category::gridControl).front(), A::cycleGoldenGridCorner);
    EXPECT_EQ(FrameStore::actions(FrameStore::Category::displayBehavior),
              (std::vector<A>{A::cycleMode, A::toggleInfo, A::toggleThickBorder, A::flipFrame}));
    EXPECT_EQ(FrameStore::description(A::increaseColumnsBy1),
              "Increase columns by 1px / Increase Golden Grid divisions by 1");
    EXPECT_EQ(FrameStore::description(A::toggleThickBorder), "Toggle Thick border");
    // A raw value that names no action gives nullopt.
    EXPECT_EQ(fromRawValue<A>("ToggleInfo"), std::nullopt);
}

TEST_F(FrameActionsTest, TheShippedShortcutFileBindsEveryAction)
{
    // Two calls return the same table object, so the table is shared rather than rebuilt.
    const auto& table = FrameStore::shortcuts();
    EXPECT_EQ(&table, &FrameStore::shortcuts());
    for (A action : allCases<A>())
        EXPECT_TRUE(table.actionShortcutsMap.contains(action)) << rawValue(action);
    // The table holds 31 key combinations, as many as there are actions.
    EXPECT_EQ(table.shortcuts.size(), 31u);
    EXPECT_EQ(table.shortcuts.at(*KeyCombo::fromString("Left")), A::moveLeftBy1);
    EXPECT_EQ(table.shortcuts.at(*KeyCombo::fromString("Option+Shift+C")), A::copySnapshotWithGridToClipboard);
    // Keys of the application's menu would never reach the Frame.
    for (const char* menuKey : {"Cmd+C", "Cmd+S", "Cmd+W", "Cmd+T", "Cmd+U", "Cmd+E", "Cmd+Q", "Cmd+H", "Cmd+,"})
        EXPECT_FALSE(table.shortcuts.contains(*KeyCombo::fromString(menuKey))) << menuKey;
}
