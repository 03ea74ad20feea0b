/*
 * Checks that the vision simulation types list exactly nine cases in declaration order, each with
 * the stored spelling and display name given here, and that each stored spelling maps back to its
 * case.
 */
#include "services/VisionSimulationType.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(VisionSimulationType, StoredSpellingsAndDisplayNamesInOrder)
{
    const std::pair<const char*, const char*> expected[] = {
        {"normal", "Normal"},           {"achromatopsia", "Achromatopsia"}, {"achromatomaly", "Achromatomaly"},
        {"protanopia", "Protanopia"},   {"dueteranopia", "Dueteranopia"},   {"tritanopia", "Tritanopia"},
        {"protanomaly", "Protanomaly"}, {"dueteranomaly", "Dueteranomaly"}, {"tritanomaly", "Tritanomaly"},
    };
    const auto cases = allCases<VisionSimulationType>();
    ASSERT_EQ(cases.size(), std::size(expected));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rawValue(cases[i]), expected[i].first);
        EXPECT_EQ(description(cases[i]), expected[i].second);
        EXPECT_EQ(fromRawValue<VisionSimulationType>(expected[i].first), cases[i]);
    }
    // Lookup accepts only the exact stored spelling: another spelling and the display name both
    // give no case.
    EXPECT_EQ(fromRawValue<VisionSimulationType>("deuteranopia"), std::nullopt);
    EXPECT_EQ(fromRawValue<VisionSimulationType>("Normal"), std::nullopt);
}
