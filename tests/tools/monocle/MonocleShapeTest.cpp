/*
 * Checks the helpers MonocleShape shares with the other cycled enumerations: the order `allCases`
 * lists and `next` walks, the raw stored text and how strictly it is parsed, the display names,
 * and the icons drawn from each shape at its sizes.
 */
#include "tools/monocle/MonocleShape.h"

#include "common/EnumCycling.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(MonocleShape, ThreeShapesInCyclingOrderWithTheirNamesAndStoredTexts)
{
    // The listed order is the cycling order, so `next` on the last case, rectangle, wraps round to
    // square.
    EXPECT_EQ(allCases<MonocleShape>(),
              (std::vector<MonocleShape>{MonocleShape::square, MonocleShape::circle, MonocleShape::rectangle}));
    EXPECT_EQ(rawValue(MonocleShape::rectangle), "rectangle");
    EXPECT_EQ(fromRawValue<MonocleShape>("circle"), MonocleShape::circle);
    // Parsing matches the raw text exactly, so the capitalised display name is not accepted as a
    // stored value.
    EXPECT_FALSE(fromRawValue<MonocleShape>("Circle").has_value());
    EXPECT_EQ(description(MonocleShape::square), "Square");
    EXPECT_EQ(description(MonocleShape::circle), "Circle");
    EXPECT_EQ(description(MonocleShape::rectangle), "Rectangle");
    EXPECT_EQ(next(MonocleShape::rectangle), MonocleShape::square);
}

TEST(MonocleShape, IconsShowTheShapeAtTheirSizes)
{
    EXPECT_EQ(smallIcon(MonocleShape::rectangle).size(), QSize(8, 6));
    EXPECT_EQ(smallIcon(MonocleShape::square).size(), QSize(8, 8));
    EXPECT_EQ(largeIcon(MonocleShape::circle).size(), QSize(20, 20));
    // A scale of 2 doubles the large rectangle's 20 by 16 to 40 by 32.
    EXPECT_EQ(largeIcon(MonocleShape::rectangle, 2).size(), QSize(40, 32));
    // A circle leaves its corners clear; a rounded square covers its middle.
    const QImage circle = largeIcon(MonocleShape::circle);
    EXPECT_EQ(circle.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(circle.pixelColor(10, 10).alpha(), 255);
    // For a square the path is 20 by 20 even though 20 and 16 are passed.
    EXPECT_EQ(iconPath(MonocleShape::square, 20, 16, {3, 3}).boundingRect(), QRectF(0, 0, 20, 20));
}
