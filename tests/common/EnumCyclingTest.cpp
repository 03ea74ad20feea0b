/*
 * Checks the EnumCycling helpers on ColorType, InterfaceMode, FontThemeType and the local Spelling
 * enum. next steps through the cases and wraps, and its list-taking form gives nullopt for values
 * outside the list. Equality and hashing go by the stored case text, and cycling a value outside
 * its enumeration ends the program.
 */
#include "common/ColorTheme.h"
#include "common/EnumCycling.h"
#include "common/FontTheme.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace solvandra {
// An enumeration with the odd stored spellings kept exactly, as the vision types have.
enum class Spelling { normal, dueteranopia, dueteranomaly };
// Specialising RawValues gives Spelling its cases and stored text, listed in declaration order.
// fromRawValue matches against this text.
template <> struct RawValues<Spelling> {
    static constexpr std::array<std::pair<Spelling, std::string_view>, 3> table{{
        {Spelling::normal, "normal"},
        {Spelling::dueteranopia, "dueteranopia"},
        {Spelling::dueteranomaly, "dueteranomaly"},
    }};
};
} // namespace solvandra

using namespace solvandra;

TEST(EnumCycling, NextStepsInDeclarationOrderAndWrapsAfterTheLast)
{
    EXPECT_EQ(next(ColorType::red), ColorType::orange);
    EXPECT_EQ(next(ColorType::pink), ColorType::red);
    EXPECT_EQ(next(InterfaceMode::light), InterfaceMode::dark);
    EXPECT_EQ(next(InterfaceMode::dark), InterfaceMode::light);
    EXPECT_EQ(next(FontThemeType::rounded), FontThemeType::monospace);
    EXPECT_EQ(next(Spelling::dueteranomaly), Spelling::normal);
    EXPECT_EQ(fromRawValue<Spelling>("dueteranopia"), Spelling::dueteranopia);
    // The correct spelling matches nothing, because lookup compares with the stored text exactly.
    EXPECT_EQ(fromRawValue<Spelling>("deuteranopia"), std::nullopt);
}

TEST(EnumCycling, NextGivesNothingWhenTheValueIsNotInTheList)
{
    EXPECT_EQ(next(ColorType::blue, {}), std::nullopt);
    EXPECT_EQ(next(ColorType::blue, {ColorType::red, ColorType::pink}), std::nullopt);
    // In a list the step wraps too: pink, the last entry, goes back to red.
    EXPECT_EQ(next(ColorType::pink, {ColorType::red, ColorType::pink}), ColorType::red);
}

TEST(EnumCycling, EqualityAndHashFollowTheCaseText)
{
    EXPECT_TRUE(rawValueEquals(ColorType::green, ColorType::green));
    EXPECT_FALSE(rawValueEquals(ColorType::green, ColorType::blue));
    // The hash of a case is exactly std::hash of its stored text, here "green".
    EXPECT_EQ(RawValueHash<ColorType>{}(ColorType::green), std::hash<std::string_view>{}("green"));
    std::unordered_set<ColorType, RawValueHash<ColorType>> seen;
    for (auto type : allCases<ColorType>())
        seen.insert(type);
    seen.insert(ColorType::red);
    // ColorType has seven cases, and inserting red a second time leaves the count at seven.
    EXPECT_EQ(seen.size(), 7u);
}

TEST(EnumCyclingDeathTest, CyclingAValueOutsideItsEnumerationStops)
{
    // The threadsafe style runs the death check in a freshly started copy of the test binary,
    // rather than forking a process that may already have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 42 is cast into ColorType without being one of its cases. The program must die with a
    // message containing "not among the cases".
    EXPECT_DEATH(next(static_cast<ColorType>(42)), "not among the cases");
}
