#include "tools/frame/CustomPreset.h"

#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"

#include <gtest/gtest.h>

using namespace solvandra;
using nlohmann::json;

namespace {

const char* const valid = R"({"name": "Wide", "mode": "goldenGrid", "value": {"screen": {"width": 800, "height": 600}}})";

} // namespace

TEST(CustomPreset, DecodesNameModeAndValueWithAFreshIdAndIgnoresOtherMembers)
{
    const CustomPreset first = CustomPreset::decode(json::parse(valid));
    EXPECT_EQ(first.name, "Wide");
    EXPECT_EQ(first.mode, FrameMode::goldenGrid);
    EXPECT_EQ(first.value, FramePreset(FramePreset::Screen{800, 600}));
    EXPECT_FALSE(first.id.isNull());

    json withId = json::parse(valid);
    withId["id"] = "6D0A4B4C-0000-0000-0000-000000000000";
    const CustomPreset second = CustomPreset::decode(withId);
    EXPECT_EQ(second.name, "Wide");
    EXPECT_NE(second.id, first.id);
    EXPECT_NE(second.id.toString(), QString("{6d0a4b4c-0000-0000-0000-000000000000}"));

    // The stored form carries no id.
    EXPECT_EQ(json(first), json::parse(R"({"name": "Wide", "mode": "goldenGrid", "value": {"screen": {"width": 800, "height": 600}}})"));
}

TEST(CustomPreset, AMissingOrMalformedMemberFailsThePreset)
{
    const char* broken[] = {
        R"({"mode": "grid", "value": {}})",
        R"({"name": "x", "value": {}})",
        R"({"name": "x", "mode": "grid"})",
        R"({"name": "x", "mode": "Grid", "value": {}})",
        R"({"name": 3, "mode": "grid", "value": {}})",
        R"({"name": "x", "mode": "grid", "value": [1]})",
        R"("just text")",
    };
    for (const char* text : broken)
        EXPECT_THROW(CustomPreset::decode(json::parse(text)), json::exception) << text;
    // A value object of no known kind is no failure: it is the fallback grid.
    EXPECT_EQ(CustomPreset::decode(json::parse(R"({"name": "x", "mode": "grid", "value": {}})")).value,
              FramePreset(FramePreset::Grid{1, 1, 20}));
}

TEST(CustomPreset, OneDamagedStoredEntryCostsOnlyItselfAndTheNextSaveKeepsTheOthers)
{
    test::ScopedSettings settings;
    const auto& key = FrameStore::Keys::customPresets();
    UserDefaults::standard().set(key.name(), QString::fromStdString(std::string("[") + valid + R"(, {"name": "no mode", "value": {}}, )"
                                                                  + R"({"name": "Grid", "mode": "grid", "value": {"grid": {"rows": 2, "columns": 2, "gutter": 0}}}])"));
    const auto presets = key.read();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].name, "Wide");
    EXPECT_EQ(presets[1].name, "Grid");
    EXPECT_NE(presets[0].id, presets[1].id);

    key.write(presets);
    const auto again = key.read();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].value, FramePreset(FramePreset::Grid{2, 2, 0}));
    // Read twice, the same presets get new ids.
    EXPECT_NE(again[0].id, presets[0].id);

    // Text that is no list at all reads as the empty default.
    UserDefaults::standard().set(key.name(), QString("{not json"));
    EXPECT_TRUE(key.read().empty());
}
