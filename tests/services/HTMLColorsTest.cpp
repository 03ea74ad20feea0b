/*
 * Checks the colour name table for its size, order and unique upper-case hex keys, that every
 * entry is its own nearest name, that name() is an exact lookup, and the integer distance between
 * two colours.
 */
#include "services/HTMLColors.h"

#include <gtest/gtest.h>

#include <set>

using namespace solvandra;

TEST(HTMLColors, TheTableHolds138DistinctColoursInNameOrder)
{
    const auto& table = HTMLColors::table();
    ASSERT_EQ(table.size(), 138u);
    EXPECT_EQ(table.front().second, "AliceBlue");
    EXPECT_EQ(table.back().second, "YellowGreen");
    std::set<QString> hexes;
    for (const auto& [hex, name] : table) {
        EXPECT_TRUE(hexes.insert(hex).second) << hex.toStdString();
        EXPECT_EQ(hex, hex.toUpper());
        // Every table colour is its own nearest name.
        EXPECT_EQ(HTMLColors::nearestName(*RGB::fromHexString(hex)), name) << name.toStdString();
    }
    const std::pair<const char*, const char*> telling[] = {
        {"#000000", "Black"}, {"#00FFFF", "Cyan"},          {"#FF00FF", "Magenta"},
        {"#808080", "Gray"},  {"#A9A9A9", "DarkGray"},      {"#00FF00", "Lime"},
        {"#008000", "Green"}, {"#B8860B", "DarkGoldenRod"}, {"#FAFAD2", "LightGoldenRodYellow"},
        {"#FFFFFF", "White"},
    };
    for (const auto& [hex, name] : telling)
        EXPECT_EQ(HTMLColors::name(hex), name);
    // A hex that is not in the table gives an empty name, not the nearest one.
    EXPECT_EQ(HTMLColors::name("#123456"), "");
}

TEST(HTMLColors, DistanceWeighsTheLargestAndSmallestDifference)
{
    // By the rule traced below, mx 1 and mn 0 give (1007 − 40 + 512) >> 10 = 1479 >> 10 = 1. Equal
    // colours give 512 >> 10 = 0.
    EXPECT_EQ(HTMLColors::distance({254, 0, 0}, {255, 0, 0}), 1);
    EXPECT_EQ(HTMLColors::distance({10, 20, 30}, {10, 20, 30}), 0);
    // mx 100, mn 10 (100 < 160, so the 40 × mx correction applies): (100700 + 4410 − 4000 + 512) >> 10.
    EXPECT_EQ(HTMLColors::distance({0, 0, 0}, {100, 50, 10}), 99);
    // mx 200, mn 10 (200 ≥ 160, no correction): (201400 + 4410 + 512) >> 10.
    EXPECT_EQ(HTMLColors::distance({0, 0, 0}, {200, 50, 10}), 201);
}
