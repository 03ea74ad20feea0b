/*
 * Checks how a DistanceInfo turns four distances around a pivot into a size text and into the
 * rectangles that draw its two measure lines. It also checks that DistanceInfo and BoundingBoxInfo
 * compare and hash on one part only: the pivot for the first, the box for the second. The measured
 * helper fixes the container at 800 x 600, so only the pivot and the distances vary.
 */
#include "services/DistanceInfo.h"

#include "services/BoundingBoxInfo.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace solvandra;

namespace {

DistanceInfo measured(Point pivot, int left, int right, int up, int down)
{
    return {pivot, Rect(0, 0, 800, 600), left, right, up, down};
}

} // namespace

TEST(DistanceInfo, SizeTextCountsThePivotOnce)
{
    // Width is left + right + 1 and height is up + down + 1: 60 + 60 + 1 is 121, and 16 + 16 + 1
    // is 33.
    EXPECT_EQ(measured({10, 10}, 60, 60, 16, 16).sizeText(), "121 x 33 px");
    EXPECT_EQ(measured({10, 10}, 0, 0, 0, 0).sizeText(), "1 x 1 px");
}

TEST(DistanceInfo, LinesGetCapsOnlyWhenLongerThanACap)
{
    // Pivot pixel (100, 50): its centre is (100.5, 50.5).
    struct Case {
        int left, right, up, down;
        DistanceInfo::LineRects rects;
    };
    const Case cases[] = {
        // 7 wide, 7 high: as long as a cap, so neither line has caps.
        {3, 3, 3, 3, {{Rect(97.5, 50.5, 7, 1)}, {Rect(100.5, 47.5, 1, 7)}}},
        // 8 wide, 7 high: the horizontal line gets its caps, drawn with the vertical line.
        {3,
         4,
         3,
         3,
         {{Rect(97.5, 50.5, 8, 1)}, {Rect(100.5, 47.5, 1, 7), Rect(97.5, 47.5, 1, 7), Rect(104.5, 47.5, 1, 7)}}},
        // 1 wide, 20 high: the vertical line's caps are drawn with the horizontal line.
        {0,
         0,
         10,
         9,
         {{Rect(100.5, 50.5, 1, 1), Rect(97.5, 40.5, 7, 1), Rect(97.5, 59.5, 7, 1)}, {Rect(100.5, 40.5, 1, 20)}}},
    };
    for (const Case& c : cases) {
        // Lines start from the pivot pixel's centre, 100.5 and 50.5, not from the pointer's 100.7
        // and 50.2. With left 3 that gives x 97.5 and a width of 3 + 3 + 1 = 7. Caps are 7 long,
        // centred on each end of the line.
        const auto rects = measured({100.7, 50.2}, c.left, c.right, c.up, c.down).lineRects();
        EXPECT_EQ(rects.horizontal, c.rects.horizontal) << c.left << " " << c.right << " " << c.up << " " << c.down;
        EXPECT_EQ(rects.vertical, c.rects.vertical) << c.left << " " << c.right << " " << c.up << " " << c.down;
    }
}

TEST(DistanceInfo, MeasurementsAtOnePivotAreTheSame)
{
    const DistanceInfo a = measured({10.5, 20}, 1, 2, 3, 4);
    const DistanceInfo b = measured({10.5, 20}, 9, 9, 9, 9);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, measured({10.5, 21}, 1, 2, 3, 4));
    // 0.0 and -0.0 compare equal, so they must also hash alike: the set keeps one entry for them
    // and one for the pivot (10.5, 20).
    std::unordered_set<DistanceInfo> kept{a, b, measured({0.0, 0}, 0, 0, 0, 0), measured({-0.0, 0}, 1, 1, 1, 1)};
    EXPECT_EQ(kept.size(), 2u);
}

TEST(BoundingBoxInfo, BoxesCompareWithoutTheirContainer)
{
    const BoundingBoxInfo a{Rect(1, 2, 3, 4), Rect(0, 0, 800, 600)};
    const BoundingBoxInfo b{Rect(1, 2, 3, 4), Rect(0, 0, 640, 480)};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (BoundingBoxInfo{Rect(1, 2, 3, 5), a.container}));
    // The two -0.0 and 0.0 boxes are equal, so a hash that split them would leave three entries
    // instead of two.
    std::unordered_set<BoundingBoxInfo> kept{a, b, BoundingBoxInfo{Rect(-0.0, 0, 1, 1), {}},
                                             BoundingBoxInfo{Rect(0, 0, 1, 1), {}}};
    EXPECT_EQ(kept.size(), 2u);
}
