/*
 * Tests the JSON coding of guide groups. A group carries its frame, its guides and its
 * showDistances flag, and it encodes to compact JSON with keys in sorted order, whole numbers
 * written without fractions, and decodes back equal. The plain get<> coding is strict and throws
 * json::exception on any missing or mistyped member. decodeGuideGroups reads a stored list
 * leniently, dropping each group or guide that does not read and printing a notice to stdout. The
 * badGuides and badGroups tables drive both the strict test and the lenient one.
 */
#include "tools/guide/GuideGroupJson.h"
#include "tools/guide/GuideJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;
using nlohmann::json;

namespace {

// Uses the strict coding, so a single malformed entry anywhere in the text throws instead of being
// skipped.
std::vector<GuideGroup> decode(const std::string& text) { return json::parse(text).get<std::vector<GuideGroup>>(); }

// One well-formed group, used alone to check a one-element list and as the neighbour that must
// survive beside bad entries.
const char* const validGroup = R"({"frame": [[0, 0], [1440, 900]], "showDistances": true,
         "guides": [{"type": "vertical", "offset": 300, "selected": true, "locked": false}]})";

} // namespace

TEST(GuideGroup, EncodesEveryMemberCompactlyWithWholeNumbersWithoutFractions)
{
    const GuideGroup group{
        Rect(0, 0, 1440, 900),
        {Guide{GuideType::vertical, 300, true, false}, Guide{GuideType::horizontal, 120.5, false, true}},
        true};
    // Rect(0, 0, 1440, 900) becomes the pairs [0,0] and [1440,900], and each guide's keys come out
    // alphabetically: 300 prints as an integer while 120.5 keeps its fraction.
    EXPECT_EQ(
        json(std::vector{group}).dump(),
        R"([{"frame":[[0,0],[1440,900]],"guides":[{"locked":false,"offset":300,"selected":true,"type":"vertical"},)"
        R"({"locked":true,"offset":120.5,"selected":false,"type":"horizontal"}],"showDistances":true}])");
    // The encoded text decodes to a group equal to the original.
    EXPECT_EQ(decode(json(std::vector{group}).dump()), std::vector{group});
}

TEST(GuideGroup, ReadsMembersInAnyOrderWithEitherNumberFormAndIgnoresOthers)
{
    // Members come in a shuffled order, whole numbers are written as 120.0 and -1440.0, and the
    // unknown "note" and "extra" members must not stop the read.
    const auto groups = decode(R"([{"showDistances": false, "note": "mine", "guides": [
        {"locked": true, "extra": [1, 2], "selected": false, "offset": 120.0, "type": "horizontal"}],
        "frame": [[-1440.0, 0], [1440.0, 900.0]]}])");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].frame, Rect(-1440, 0, 1440, 900));
    EXPECT_EQ(groups[0].guides, (std::vector{Guide{GuideType::horizontal, 120, false, true}}));
    EXPECT_FALSE(groups[0].showDistances);
    // validGroup wrapped in brackets reads as exactly one group.
    EXPECT_EQ(decode(std::string("[") + validGroup + "]").size(), 1u);
}

namespace {

// Guides and groups that do not read, each replacing one piece of a valid one.
const std::vector<std::pair<std::string, std::string>> badGuides = {
    {"no locked", R"({"type": "vertical", "offset": 300, "selected": true})"},
    {"unknown type", R"({"type": "diagonal", "offset": 300, "selected": true, "locked": false})"},
    {"type of the wrong case", R"({"type": "Vertical", "offset": 300, "selected": true, "locked": false})"},
    {"offset as text", R"({"type": "vertical", "offset": "300", "selected": true, "locked": false})"},
    {"offset as boolean", R"({"type": "vertical", "offset": true, "selected": true, "locked": false})"},
    {"selected as number", R"({"type": "vertical", "offset": 300, "selected": 1, "locked": false})"},
    {"null locked", R"({"type": "vertical", "offset": 300, "selected": true, "locked": null})"},
    {"guide not an object", R"([300])"},
};

// A frame reads only as two pairs of two numbers; the group also needs a guides array and a
// showDistances member.
const std::vector<std::pair<std::string, std::string>> badGroups = {
    {"frame of one pair", R"({"frame": [[0, 0]], "guides": [], "showDistances": false})"},
    {"frame of three numbers", R"({"frame": [[0, 0], [800, 600, 1]], "guides": [], "showDistances": false})"},
    {"frame as object", R"({"frame": {"x": 0}, "guides": [], "showDistances": false})"},
    {"frame with text", R"({"frame": [[0, 0], ["800", 600]], "guides": [], "showDistances": false})"},
    {"no frame", R"({"guides": [], "showDistances": false})"},
    {"no guides", R"({"frame": [[0, 0], [800, 600]], "showDistances": false})"},
    {"guides as object", R"({"frame": [[0, 0], [800, 600]], "guides": {}, "showDistances": false})"},
    {"no showDistances", R"({"frame": [[0, 0], [800, 600]], "guides": []})"},
    {"group not an object", R"(7)"},
};

// A valid group with no guides, placed after the bad entry so the test can see that reading
// continues past it.
const char* const otherGroup = R"({"frame": [[1440, 0], [1920, 1080]], "showDistances": false, "guides": []})";

} // namespace

TEST(GuideGroup, TheStrictCodingRefusesAnyMissingOrMalformedMember)
{
    for (const auto& [name, guide] : badGuides) {
        // Names the failing table entry in any assertion message.
        SCOPED_TRACE(name);
        EXPECT_THROW(json::parse(guide).get<Guide>(), json::exception);
    }
    for (const auto& [name, group] : badGroups) {
        SCOPED_TRACE(name);
        EXPECT_THROW(json::parse(group).get<GuideGroup>(), json::exception);
    }
}

TEST(GuideGroup, TheStoredListSkipsEachEntryThatDoesNotReadAndKeepsTheRest)
{
    const std::string goodGuides = R"({"type": "horizontal", "offset": 10, "selected": false, "locked": true})";
    for (const auto& [name, guide] : badGuides) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        // The list holds validGroup, then a group whose guides are good, bad and good, so a bad
        // guide must drop only itself.
        std::string stored = "[";
        stored += validGroup;
        stored += R"(, {"frame": [[0, 0], [800, 600]], "showDistances": true, "guides": [)";
        stored += goodGuides;
        stored += ", ";
        stored += guide;
        stored += R"(, {"type": "vertical", "offset": 20, "selected": true, "locked": false}]}])";
        const auto groups = decodeGuideGroups(json::parse(stored));
        const std::string out = testing::internal::GetCapturedStdout();
        // Neither group is lost over one bad guide.
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].guides.size(), 1u);
        // The group keeps its other guides, in order, and its own members.
        EXPECT_EQ(
            groups[1].guides,
            (std::vector{Guide{GuideType::horizontal, 10, false, true}, Guide{GuideType::vertical, 20, true, false}}));
        EXPECT_EQ(groups[1].frame, Rect(0, 0, 800, 600));
        EXPECT_TRUE(groups[1].showDistances);
        // Each skip is reported on stdout, which CaptureStdout collected above.
        EXPECT_NE(out.find("Skipped a malformed guide: "), std::string::npos) << out;
    }
    for (const auto& [name, group] : badGroups) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        // The bad group sits between two valid ones; only it is dropped.
        const auto groups =
            decodeGuideGroups(json::parse(std::string("[") + validGroup + ", " + group + ", " + otherGroup + "]"));
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].frame, Rect(0, 0, 1440, 900));
        EXPECT_EQ(groups[1].frame, Rect(1440, 0, 1920, 1080));
        EXPECT_NE(out.find("Skipped a malformed guide group: "), std::string::npos) << out;
    }
    // A top-level object rather than an array yields an empty list instead of one group.
    EXPECT_TRUE(decodeGuideGroups(json::parse(validGroup)).empty()) << "a single group is not a list";
}
