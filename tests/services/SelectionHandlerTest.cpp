/*
 * Tests the drag-selection state: a default handler starts with both corners at the origin and no
 * mode, each update takes a drag's start point and the pointer's current point, and the mode
 * chosen between updates decides whether the pointer drags one corner or carries the whole
 * selection.
 */
#include "services/SelectionHandler.h"

#include <gtest/gtest.h>

using namespace solvandra;
using Mode = SelectionHandler::Mode;

TEST(SelectionHandler, ADragAnchorsAtItsStartSelectsAndMovingKeepsTheSize)
{
    SelectionHandler selection;
    // The three fields compare in the order from, to, mode, so the brace form below spells out a
    // whole state.
    EXPECT_EQ(selection, (SelectionHandler{{0, 0}, {0, 0}, Mode::none}));

    // The first step anchors at the start, whatever the pointer did since.
    selection.update({100, 100}, {90, 95});
    EXPECT_EQ(selection, (SelectionHandler{{100, 100}, {90, 95}, Mode::select}));
    selection.update({100, 100}, {40, 60});
    // Both corners count as cells: x runs 40 to 100 inclusive, giving a width of 61, and y runs 60
    // to 100, giving a height of 41.
    EXPECT_EQ(selection.selectedRect(), Rect(40, 60, 61, 41));

    // Moving: both corners follow the pointer.
    selection.mode = Mode::move;
    // The pointer steps from (40, 60) to (50, 80), a step of (10, 20), so the anchor moves from
    // (100, 100) to (110, 120).
    selection.update({100, 100}, {50, 80});
    EXPECT_EQ(selection.from, (Point{110, 120}));
    EXPECT_EQ(selection.to, (Point{50, 80}));
    EXPECT_EQ(selection.selectedRect().size, (Size{61, 41}));

    // Back to selecting: the pointer's corner moves from where the move left the anchor.
    selection.mode = Mode::select;
    selection.update({100, 100}, {200, 200});
    // The anchor stays at (110, 120) although the start passed is still (100, 100), so the width
    // is 200 − 110 + 1 = 91.
    EXPECT_EQ(selection.selectedRect(), Rect(110, 120, 91, 81));
}

TEST(SelectionHandler, TheSelectedRectangleHoldsBothCornerCells)
{
    const struct {
        Point from, to;
        Rect rect;
    } cases[] = {
        {{5, 5}, {5, 5}, Rect(5, 5, 1, 1)},           {{0, 0}, {0, 0}, Rect(0, 0, 1, 1)},
        {{10, 20}, {13, 24}, Rect(10, 20, 4, 5)},     {{13, 24}, {10, 20}, Rect(10, 20, 4, 5)},
        {{2.5, 3.5}, {4, 1}, Rect(2.5, 1, 2.5, 3.5)},
    };
    // Fractional corners follow the same rule: from (2.5, 3.5) to (4, 1) gives a width of 4 − 2.5
    // + 1 = 2.5 and a height of 3.5 − 1 + 1 = 3.5.
    for (const auto& c : cases)
        EXPECT_EQ((SelectionHandler{c.from, c.to, Mode::select}.selectedRect()), c.rect);
}

TEST(SelectionHandler, EqualSelectionsHashAlike)
{
    // −0.0 and 0.0 compare equal as doubles, so the hash has to agree on them too.
    const SelectionHandler a{{-0.0, 1}, {2, 3}, Mode::move};
    const SelectionHandler b{{0.0, 1}, {2, 3}, Mode::move};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<SelectionHandler>{}(a), std::hash<SelectionHandler>{}(b));
}
