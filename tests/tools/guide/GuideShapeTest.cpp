/*
 * Checks guide geometry: the one-point line across the window, the handle polygon (bottom edge for
 * vertical guides, left edge for horizontal ones), the ten-point selection band, and the painter
 * path that joins line and handle.
 */
#include "tools/guide/GuideShape.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(GuideShape, AVerticalGuideHasItsLineBandAndHandleAtTheBottomEdge)
{
    const Size window{1440, 900};
    // The handle is 10 points wide (295 to 305) around offset 300 and rises 20 points from the
    // bottom edge at 900 to a one-point tip at 880.
    const GuideShape shape{300, GuideType::vertical, window, true};
    EXPECT_EQ(shape.lineRect(), QRectF(300, 0, 1, 900));
    EXPECT_EQ(shape.handle(),
              QPolygonF({{295, 900}, {295, 890}, {300, 880}, {301, 880}, {305, 890}, {305, 900}, {295, 900}}));
    EXPECT_EQ(GuideSelectionShape({300, GuideType::vertical, window}).rect(), QRectF(295, 0, 10, 900));

    const QPainterPath path = shape.path();
    EXPECT_TRUE(path.contains(QPointF(300.5, 10)));
    EXPECT_TRUE(path.contains(QPointF(297, 895)));
    // Where the line crosses the handle both stay filled.
    EXPECT_TRUE(path.contains(QPointF(300.5, 895)));
    EXPECT_FALSE(path.contains(QPointF(297, 870)));
    // Between (295, 890) and the tip at (300, 880), the left edge is at x 299 when y is 882, so x
    // 296 falls outside.
    EXPECT_FALSE(path.contains(QPointF(296, 882))) << "the tip narrows to the line";
}

TEST(GuideShape, AHorizontalGuideHasItsHandleAtTheLeftEdge)
{
    const Size window{1440, 900};
    const GuideShape shape{120, GuideType::horizontal, window, true};
    EXPECT_EQ(shape.lineRect(), QRectF(0, 120, 1440, 1));
    EXPECT_EQ(shape.handle(), QPolygonF({{0, 115}, {10, 115}, {20, 120}, {20, 121}, {10, 125}, {0, 125}, {0, 115}}));
    EXPECT_EQ(GuideSelectionShape({120, GuideType::horizontal, window}).rect(), QRectF(0, 115, 1440, 10));
    EXPECT_TRUE(shape.path().contains(QPointF(5, 120.5)));
    EXPECT_TRUE(shape.path().contains(QPointF(5, 117)));
}

TEST(GuideShape, WithoutAHandleOnlyTheLineRemains)
{
    // The last argument turns the handle off, so only the line is left to fill.
    const GuideShape shape{300, GuideType::vertical, {1440, 900}, false};
    EXPECT_TRUE(shape.handle().isEmpty());
    EXPECT_TRUE(shape.path().contains(QPointF(300.5, 895)));
    EXPECT_FALSE(shape.path().contains(QPointF(297, 895)));
}
