#include "tools/frame/CustomPreset.h"

#include <nlohmann/json.hpp>

#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"

#include <gtest/gtest.h>

using namespace solvandra;
using nlohmann::json;

namespace {

const char* const valid =
    R"({"name": "Wide", "mode": "goldenGrid", "value": {"screen": {"width": 800, "height": 600}}})";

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
    EXPECT_EQ(
        json(first),
        json::parse(R"({"name": "Wide", "mode": "goldenGrid", "value": {"screen": {"width": 800, "height": 600}}})"));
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
    UserDefaults::standard().set(
        key.name(),
        QString::fromStdString(
            std::string("[") + valid + R"(, {"name": "no mode", "value": {}}, )"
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

namespace {

// A custom preset whose value is `levels` groups inside one another around one screen preset.
std::string nestedPreset(const std::string& name, int levels)
{
    std::string value = R"({"screen": {"width": 640, "height": 480}})";
    std::string text;
    text.reserve(static_cast<std::size_t>(levels) * 40 + 100);
    for (int i = 0; i < levels; ++i)
        text += R"({"group": {"name": "", "items": [)";
    text += value;
    for (int i = 0; i < levels; ++i)
        text += "]}}";
    return R"({"name": ")" + name + R"(", "mode": "grid", "value": )" + text + "}";
}

int nesting(const FramePreset& preset)
{
    int levels = 0;
    for (const FramePreset* at = &preset; const auto* group = std::get_if<FramePreset::Group>(&at->kind); ++levels)
        at = &group->items.front();
    return levels;
}

} // namespace

TEST(CustomPreset, APresetNestedDeeperThanAnyRealOneIsSkippedAndLoggedAndTheOthersAreKept)
{
    test::ScopedSettings settings;
    const auto& key = FrameStore::Keys::customPresets();
    // 40,000 levels is a damaged or hostile file: reading it must neither recurse that deep nor
    // cost the presets beside it. One level over the limit is refused the same way.
    const std::string stored = "[" + nestedPreset("deepest", 40000) + ", "
        + nestedPreset("kept", FramePreset::maxNesting) + ", " + nestedPreset("over", FramePreset::maxNesting + 1)
        + ", " + valid + "]";
    UserDefaults::standard().set(key.name(), QString::fromStdString(stored));

    testing::internal::CaptureStdout();
    const auto presets = key.read();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].name, "kept");
    EXPECT_EQ(nesting(presets[0].value), FramePreset::maxNesting);
    EXPECT_EQ(presets[1].name, "Wide");
    std::size_t skipped = 0;
    for (std::size_t at = log.find("Skipped a malformed custom preset"); at != std::string::npos;
         at = log.find("Skipped a malformed custom preset", at + 1))
        ++skipped;
    EXPECT_EQ(skipped, 2u) << log;

    // What is kept is written back and read again whole.
    key.write(presets);
    const auto again = key.read();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].value, presets[0].value);
}
