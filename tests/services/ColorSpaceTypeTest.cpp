/*
 * Checks the order, raw values and display names of the colour space types, how they map to Color
 * spaces, and that Color equality is exact in both space and components.
 */
#include "services/Color.h"
#include "services/ColorSpaceType.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ColorSpaceType, RawValuesAndDisplayNamesInOrder)
{
    const std::vector<ColorSpaceType> expected{ColorSpaceType::native, ColorSpaceType::srgb, ColorSpaceType::adobe,
                                               ColorSpaceType::generic};
    EXPECT_EQ(allCases<ColorSpaceType>(), expected);
    EXPECT_EQ(fromRawValue<ColorSpaceType>("adobe"), ColorSpaceType::adobe);
    // Parsing is case-sensitive and does not accept a display name; both spellings here are
    // rejected.
    EXPECT_EQ(fromRawValue<ColorSpaceType>("sRGB"), std::nullopt); // only the exact raw values
    EXPECT_EQ(fromRawValue<ColorSpaceType>("Generic"), std::nullopt);
    EXPECT_EQ(description(ColorSpaceType::srgb), "sRGB");
    EXPECT_EQ(description(ColorSpaceType::adobe), "Adobe");
    EXPECT_EQ(description(ColorSpaceType::generic), "Generic");
}

TEST(Color, SameColourOnlyWithTheSameSpaceAndComponents)
{
    const Color picked(Color::Space::adobeRGB1998, 0.2, 0.4, 0.6);
    EXPECT_EQ(picked, Color(Color::Space::adobeRGB1998, 0.2, 0.4, 0.6));
    EXPECT_NE(picked, Color::calibrated(0.2, 0.4, 0.6));
    // A difference of 1e-9 already breaks equality: there is no tolerance.
    EXPECT_NE(picked, Color(Color::Space::adobeRGB1998, 0.2, 0.4, 0.6 + 1e-9));
    EXPECT_NE(picked, Color(Color::Space::adobeRGB1998, 0.2, 0.4, 0.6, 0.5));
    // A default Color is opaque calibrated black.
    EXPECT_EQ(Color(), Color::calibrated(0, 0, 0, 1));
    EXPECT_EQ(colorSpace(ColorSpaceType::native), Color::Space::display);
    EXPECT_EQ(colorSpace(ColorSpaceType::generic), Color::Space::genericLinear);
}
