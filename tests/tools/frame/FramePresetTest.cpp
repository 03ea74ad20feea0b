/*
 * Checks FramePreset's reading from JSON, writing to JSON, title text and built-in groups, mostly
 * through tables of cases whose names label each failure. Decoding must pick one kind from an
 * object by a fixed precedence, fall back to a one-by-one grid when no kind is complete, and throw
 * on input that is no object. Encoding is checked against literal JSON and by decoding back to an
 * equal preset. Titles are compared as exact strings, including NaN and infinite values.
 */
#include "tools/frame/FramePreset.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>

using namespace solvandra;
using nlohmann::json;

namespace {

using Grid = FramePreset::Grid;
using GoldenGrid = FramePreset::GoldenGrid;
using Screen = FramePreset::Screen;
using Group = FramePreset::Group;

// The value every unusable object is expected to decode to: a 1 x 1 grid with gutter 20, whose
// title is "1 x 1 [20]".
const FramePreset fallback = Grid{1, 1, 20};

} // namespace

// The cases pin the precedence: grid beats screen although screen comes first in the text, so key
// order in the JSON does not decide. A kind with a missing or wrongly typed field is skipped, not
// fatal. Inside a group, an unrecognised item object becomes the fallback alone, but an item that
// is no object fails the whole group.
TEST(FramePreset, DecodingTakesTheFirstCompleteKindInTheFixedOrderElseTheOneByOneGrid)
{
    const struct {
        const char* name;
        const char* text;
        FramePreset expected;
    } cases[] = {
        {"empty object", "{}", fallback},
        {"unknown keys only", R"({"circle": {"r": 3}})", fallback},
        {"grid", R"({"grid": {"rows": 3, "columns": 4, "gutter": 0.5}})", Grid{3, 4, 0.5}},
        {"screen and grid: the grid wins",
         R"({"screen": {"width": 800, "height": 600}, "grid": {"rows": 2, "columns": 2, "gutter": 0}})", Grid{2, 2, 0}},
        {"grid without gutter falls back, not to its rows", R"({"grid": {"rows": 3, "columns": 4}})", fallback},
        {"a broken grid lets a later valid kind win",
         R"({"grid": {"rows": "3", "columns": 4, "gutter": 1}, "screen": {"width": 640, "height": 480}})",
         Screen{640, 480}},
        {"a boolean is no number", R"({"screen": {"width": true, "height": 480}})", fallback},
        {"golden grid", R"({"goldenGrid": {"divisions": 5, "corner": "bottomRight"}})",
         GoldenGrid{5, CornerType::bottomRight}},
        {"unknown corner falls back", R"({"goldenGrid": {"divisions": 5, "corner": "middle"}})", fallback},
        {"group keeps its items in order",
         R"({"group": {"name": "G", "items": [{"screen": {"width": 1, "height": 2}}, {"grid": {"rows": 1, "columns": 2, "gutter": 3}}]}})",
         Group{"G", {Screen{1, 2}, Grid{1, 2, 3}}}},
        {"an unrecognised item falls back alone",
         R"({"group": {"name": "G", "items": [{"nope": 1}, {"screen": {"width": 5, "height": 6}}]}})",
         Group{"G", {fallback, Screen{5, 6}}}},
        {"an item that is no object fails the group",
         R"({"group": {"name": "G", "items": [{"screen": {"width": 5, "height": 6}}, 7]}})", fallback},
        {"nested groups", R"({"group": {"name": "", "items": [{"group": {"name": "in", "items": []}}]}})",
         Group{"", {Group{"in", {}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramePreset::decode(json::parse(c.text)), c.expected);
    }
    EXPECT_EQ(FramePreset::decode(json::parse("{}")).title(), "1 x 1 [20]");
    // Top-level input that is no object throws json::exception instead of giving the fallback.
    EXPECT_THROW(FramePreset::decode(json::parse("[1]")), json::exception);
    EXPECT_THROW(FramePreset::decode(json::parse("\"grid\"")), json::exception);
}

TEST(FramePreset, EncodingWritesOneMemberNamedAfterTheKindAndDecodesBack)
{
    const FramePreset preset = Group{"Mine", {Screen{800, 600}, GoldenGrid{3, CornerType::topRight}, Grid{2, 3, 4.5}}};
    // Converts through the to_json found for FramePreset; comparing json values makes key order
    // irrelevant here.
    const json encoded = preset;
    EXPECT_EQ(encoded, json::parse(R"({"group": {"name": "Mine", "items": [
        {"screen": {"width": 800, "height": 600}},
        {"goldenGrid": {"divisions": 3, "corner": "topRight"}},
        {"grid": {"rows": 2, "columns": 3, "gutter": 4.5}}]}})"));
    EXPECT_EQ(FramePreset::decode(encoded), preset);
    // Whole numbers are written without a fraction.
    EXPECT_EQ(json(FramePreset(Screen{400, 300})).dump(), R"({"screen":{"height":300,"width":400}})");
}

// The cases show the rules: the gutter appears in brackets only when positive, numbers are cut
// toward zero (0.5 gives 0, 2.9 gives 2, -1.5 gives -1), NaN shows as 0, and huge or infinite
// values saturate to the 64-bit integer limits.
TEST(FramePreset, TitlesShowWholeNumbersAndTheCornerSymbol)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        FramePreset preset;
        QString title;
    } cases[] = {
        {Grid{3, 3, 0}, "3 x 3"},
        {Grid{1, 12, 20}, "1 x 12 [20]"},
        {Grid{1, 1, -4}, "1 x 1"},
        {Grid{1, 1, 0.5}, "1 x 1 [0]"},
        {Grid{2.9, -1.5, 0}, "2 x -1"},
        {GoldenGrid{5, CornerType::topLeft}, QString("5 at ") + QChar(0x25E4)},
        {GoldenGrid{3, CornerType::bottomLeft}, QString("3 at ") + QChar(0x25E3)},
        {Screen{1920, 1080}, "1920 x 1080"},
        {Group{"Tabular", {}}, "Group: Tabular"},
        {Group{"", {}}, "Group: "},
        // Values the program never writes still show something.
        {Grid{nan, 1e30, infinity}, "0 x 9223372036854775807 [9223372036854775807]"},
        {Screen{-infinity, 2}, "-9223372036854775808 x 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.preset.title(), c.title);
}

TEST(FramePreset, BuiltInGroupsAreTabularGoldenGridAndScreen)
{
    // builtInGroups returns a reference, and the last check compares addresses across two calls,
    // so both calls must hand back one shared instance. Each entry must hold the Group alternative
    // of kind, or the assertion ends the test.
    const auto& groups = FramePreset::builtInGroups();
    ASSERT_EQ(groups.size(), 3u);
    std::vector<QString> names;
    std::vector<QStringList> titles;
    for (const FramePreset& group : groups) {
        const auto* g = std::get_if<Group>(&group.kind);
        ASSERT_TRUE(g);
        names.push_back(g->name);
        QStringList items;
        for (const FramePreset& item : g->items)
            items << item.title();
        titles.push_back(items);
    }
    EXPECT_EQ(names, (std::vector<QString>{"Tabular", "Golden Grid", "Screen"}));
    EXPECT_EQ(titles[0], (QStringList{"1 x 1", "2 x 2", "3 x 3", "4 x 4", "5 x 5", "1 x 12 [20]"}));
    const QString bottomLeft(QChar(0x25E3));
    EXPECT_EQ(titles[1], (QStringList{"3 at " + bottomLeft, "5 at " + bottomLeft}));
    EXPECT_EQ(titles[2], (QStringList{"400 x 300", "640 x 480", "800 x 600", "1280 x 720", "1920 x 1080"}));
    EXPECT_EQ(&FramePreset::builtInGroups(), &groups);
}
