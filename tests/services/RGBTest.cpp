/*
 * Checks hex parsing into RGB, covering case, leading "#" signs, bad lengths and bad digits, and
 * that equality and hashing use all three components.
 */
#include "services/RGB.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace solvandra;

TEST(RGB, ParsesHexTextsAndRefusesEverythingElse)
{
    EXPECT_EQ(RGB::fromHexString("#336699"), (RGB{51, 102, 153}));
    // Case does not matter: ab, cd and ef read as 171, 205 and 239.
    EXPECT_EQ(RGB::fromHexString("aBcDeF"), (RGB{171, 205, 239}));
    EXPECT_EQ(RGB::fromHexString("##336699"), (RGB{51, 102, 153})); // every "#" goes
    EXPECT_EQ(RGB::fromHexString("3366#99"), std::nullopt); // ...but only from a text that starts with one
    EXPECT_EQ(RGB::fromHexString("#33669"), std::nullopt);
    EXPECT_EQ(RGB::fromHexString("#3366-9"), std::nullopt);
}

TEST(RGB, EqualityAndHashingByAllThreeFields)
{
    // The repeated {1, 2, 3} collapses, while the reversed colour stays distinct.
    std::unordered_set<RGB> colours{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}};
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_TRUE(colours.contains(RGB{3, 2, 1}));
    EXPECT_NE((RGB{1, 2, 3}), (RGB{1, 2, 4}));
}
