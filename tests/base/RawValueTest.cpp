/*
 * Tests the RawValues table that maps an enumeration to fixed spellings, the conversions and JSON
 * coding built on it, and a DefaultsKey that stores such an enumeration by its spelling.
 */
#include "base/DefaultsJson.h"
#include "base/RawValue.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

namespace solvandra {
enum class Sample { first, second };
// An explicit specialization has to be declared in the namespace of its primary template; the
// spellings need not match the enumerator names.
template <> struct RawValues<Sample> {
    static constexpr std::array<std::pair<Sample, std::string_view>, 2> table{{
        {Sample::first, "first"},
        {Sample::second, "secondCase"},
    }};
};
} // namespace solvandra

using namespace solvandra;

TEST(RawValue, ConvertsBothWaysAndCodesAsJsonText)
{
    EXPECT_EQ(rawValue(Sample::second), "secondCase");
    EXPECT_EQ(fromRawValue<Sample>("first"), Sample::first);
    // The enumerator's name is not a spelling; only the table's text matches.
    EXPECT_EQ(fromRawValue<Sample>("second"), std::nullopt);
    EXPECT_EQ(allCases<Sample>(), (std::vector<Sample>{Sample::first, Sample::second}));
    EXPECT_EQ(nlohmann::json(std::vector<Sample>{Sample::second}).dump(), R"(["secondCase"])");
    EXPECT_THROW(nlohmann::json("nope").get<Sample>(), nlohmann::json::exception);
}

TEST(RawValue, StoredEnumerationsReadBackAndUnknownSpellingsGiveTheDefault)
{
    test::ScopedSettings settings;
    DefaultsKey<Sample> key{"sample.value", Sample::first};
    key.write(Sample::second);
    EXPECT_EQ(key.read(), Sample::second);
    // The stored value is JSON text, so the string carries its own quotes; an unknown spelling
    // reads as the default.
    UserDefaults::standard().set("sample.value", "\"renamed\"");
    EXPECT_EQ(key.read(), Sample::first);
}
