/*
 * Checks where frame() puts a box around a target rectangle for each anchor, keeping the gap's
 * width sideways and its height above and below. Also checks that bestCenter() returns the centre
 * of the first listed anchor whose frame lies inside the bounds, edges included, or (0, 0) when
 * none does.
 */
#include "services/RectAnchor.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(RectAnchor, FrameOfEveryAnchorKeepsTheGapToTheTarget)
{
    const Rect target(100, 100, 50, 20);
    const Size box{80, 30};
    const Size gap{4, 6};
    // Traced: leftCenter x = 100 − 4 − 80 = 16 and y = 100 + 20 / 2 − 30 / 2 = 95. topCenter y =
    // 100 − 6 − 30 = 64. rightCenter x = 150 + 4 = 154. bottomCenter y = 120 + 6 = 126.
    const std::pair<RectAnchor, Rect> cases[] = {
        {RectAnchor::leftCenter, {16, 95, 80, 30}},    {RectAnchor::topCenter, {85, 64, 80, 30}},
        {RectAnchor::rightCenter, {154, 95, 80, 30}},  {RectAnchor::bottomCenter, {85, 126, 80, 30}},
        {RectAnchor::center, {85, 95, 80, 30}},        {RectAnchor::topLeft, {16, 64, 80, 30}},
        {RectAnchor::topRight, {154, 64, 80, 30}},     {RectAnchor::bottomLeft, {16, 126, 80, 30}},
        {RectAnchor::bottomRight, {154, 126, 80, 30}},
    };
    for (const auto& [anchor, expected] : cases)
        EXPECT_EQ(frame(anchor, target, box, gap), expected) << int(anchor);
}

TEST(RectAnchor, BestCenterIsTheFirstAnchorThatFits)
{
    const Rect target(100, 100, 50, 20);
    const Size box{80, 30};
    const Size gap{4, 6};
    const Rect bounds(0, 0, 200, 200);
    // The right-centre frame reaches x = 234, past 200, so bottomCenter's frame (85, 126, 80, 30)
    // wins with centre (125, 141).
    EXPECT_EQ(bestCenter(target, box, gap, {RectAnchor::rightCenter, RectAnchor::bottomCenter}, bounds),
              (Point{125, 141}));
    EXPECT_EQ(bestCenter(target, box, gap, {RectAnchor::topCenter}, bounds), (Point{125, 79}));
    EXPECT_EQ(bestCenter(target, box, gap, {}, bounds), (Point{0, 0}));
    // Neither frame fits, so the result is the (0, 0) fallback, the same as for an empty list.
    EXPECT_EQ(bestCenter(target, box, gap, {RectAnchor::rightCenter, RectAnchor::topRight}, bounds), (Point{0, 0}));
    // Touching the bounds' edges still fits: the right-centre frame ends exactly at x = 234.
    EXPECT_EQ(bestCenter(target, box, gap, {RectAnchor::rightCenter}, Rect(0, 0, 234, 200)), (Point{194, 110}));
}

TEST(RectAnchor, AFrameOverAnyEdgeOfTheBoundsDoesNotFitAndOneOnTheEdgeDoes)
{
    const Rect target(100, 100, 50, 20);
    const Size box{80, 30};
    const Size gap{4, 6};
    // Bounds that stop one point inside the anchor's frame on one side, then on its edge; the
    // centre frame (85, 95, 80, 30), next in line, fits all of them.
    const struct {
        const char* side;
        RectAnchor anchor;
        Rect tight, touching;
        Point centre;
    } cases[] = {
        {"left", RectAnchor::leftCenter, {17, 0, 300, 300}, {16, 0, 300, 300}, {56, 110}},
        {"right", RectAnchor::rightCenter, {0, 0, 233, 300}, {0, 0, 234, 300}, {194, 110}},
        {"top", RectAnchor::topCenter, {0, 65, 300, 300}, {0, 64, 300, 300}, {125, 79}},
        {"bottom", RectAnchor::bottomCenter, {0, 0, 300, 155}, {0, 0, 300, 156}, {125, 141}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // The centre frame (85, 95, 80, 30) has its centre at (125, 110).
        EXPECT_EQ(bestCenter(target, box, gap, {c.anchor, RectAnchor::center}, c.tight), (Point{125, 110}));
        EXPECT_EQ(bestCenter(target, box, gap, {c.anchor, RectAnchor::center}, c.touching), c.centre);
    }
}
