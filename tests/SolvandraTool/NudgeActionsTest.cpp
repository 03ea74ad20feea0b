/*
 * Tests NudgeActions, a constexpr description of a block of eight enum cases (left, right, up,
 * down, each by 1 and by 10) that supplies each case's raw name, description text and offset. The
 * Fixture enum places such a block between two unrelated cases. Its RawValues table is built by
 * withNudgeActions, which merges the block's names with those two cases. The tests check the
 * generated names and texts, both word styles and the offsets. They also check that other cases
 * are left alone, that parsing rejects near-misses, that actions() honours a requested direction
 * order, and that the real tool stores keep their exact shortcut names and texts.
 */
#include "SolvandraTool/NudgeActions.h"
#include "base/RawValue.h"
#include "tools/crosshair/CrosshairStore.h"
#include "tools/frame/FrameStore.h"
#include "tools/guide/GuideToolStore.h"
#include "tools/lens/LensStore.h"
#include "tools/monocle/MonocleStore.h"
#include "tools/ruler/RulerStore.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// A block between other cases, as the tools declare theirs.
enum class Fixture {
    before,
    // The order inside the block matters: NudgeActions is given stepLeftBy1 as the first case, and
    // the cases follow as left, right, up, down, with the by-1 case before the by-10 case.
    stepLeftBy1,
    stepLeftBy10,
    stepRightBy1,
    stepRightBy10,
    stepUpBy1,
    stepUpBy10,
    stepDownBy1,
    stepDownBy10,
    after,
};

// "step" is the raw-name prefix and "Step" starts each description; the capitalized variant also
// capitalizes the direction word, giving for example "Step it Left by 1px".
constexpr NudgeActions<Fixture, "step"> steps{Fixture::stepLeftBy1, "Step"};
constexpr NudgeActions<Fixture, "step"> capitalizedSteps{Fixture::stepLeftBy1, "Step it", NudgeWords::capitalized};

} // namespace

template <> struct solvandra::RawValues<Fixture> {
    // The two other cases are listed with after before before; the order test below checks that
    // allCases still returns the declaration order.
    static constexpr auto table = withNudgeActions(
        std::to_array<std::pair<Fixture, std::string_view>>({{Fixture::after, "after"}, {Fixture::before, "before"}}),
        steps);
};

TEST(NudgeActions, EachCaseHasItsNameDescriptionAndMove)
{
    struct Row {
        Fixture action;
        const char* raw;
        const char* description;
        const char* capitalized;
        std::pair<int, int> offset;
    };
    // Offsets are in pixels, with x growing to the right and y growing upward, so stepUpBy10 gives
    // {0, 10} and stepDownBy1 gives {0, -1}.
    const Row rows[] = {
        {Fixture::stepLeftBy1, "stepLeftBy1", "Step left by 1px", "Step it Left by 1px", {-1, 0}},
        {Fixture::stepLeftBy10, "stepLeftBy10", "Step left by 10px", "Step it Left by 10px", {-10, 0}},
        {Fixture::stepRightBy1, "stepRightBy1", "Step right by 1px", "Step it Right by 1px", {1, 0}},
        {Fixture::stepRightBy10, "stepRightBy10", "Step right by 10px", "Step it Right by 10px", {10, 0}},
        {Fixture::stepUpBy1, "stepUpBy1", "Step up by 1px", "Step it Up by 1px", {0, 1}},
        {Fixture::stepUpBy10, "stepUpBy10", "Step up by 10px", "Step it Up by 10px", {0, 10}},
        {Fixture::stepDownBy1, "stepDownBy1", "Step down by 1px", "Step it Down by 1px", {0, -1}},
        {Fixture::stepDownBy10, "stepDownBy10", "Step down by 10px", "Step it Down by 10px", {0, -10}},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(steps.contains(row.action)) << row.raw;
        EXPECT_EQ(rawValue(row.action), row.raw);
        EXPECT_EQ(fromRawValue<Fixture>(row.raw), row.action) << row.raw;
        EXPECT_EQ(steps.description(row.action).toStdString(), row.description);
        EXPECT_EQ(capitalizedSteps.description(row.action).toStdString(), row.capitalized);
        EXPECT_EQ(steps.offset(row.action), row.offset) << row.raw;
    }
}

TEST(NudgeActions, LeavesTheOtherCasesAloneAndKeepsDeclarationOrder)
{
    for (const auto other : {Fixture::before, Fixture::after}) {
        EXPECT_FALSE(steps.contains(other));
        // Cases outside the block get an empty description instead of a made-up one.
        EXPECT_TRUE(steps.description(other).isEmpty());
    }
    EXPECT_EQ(rawValue(Fixture::before), "before");
    EXPECT_EQ(rawValue(Fixture::after), "after");
    // Parsing needs the full name: a missing step size or an unknown size such as 100 gives
    // nullopt.
    EXPECT_EQ(fromRawValue<Fixture>("stepLeft"), std::nullopt);
    EXPECT_EQ(fromRawValue<Fixture>("stepLeftBy100"), std::nullopt);

    const auto cases = allCases<Fixture>();
    ASSERT_EQ(cases.size(), 10u);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(int(cases[i]), int(i));
}

TEST(NudgeActions, ListsItsActionsInTheOrderAsked)
{
    using D = NudgeDirection;
    EXPECT_EQ(steps.actions(),
              (std::vector<Fixture>{Fixture::stepLeftBy1, Fixture::stepLeftBy10, Fixture::stepRightBy1,
                                    Fixture::stepRightBy10, Fixture::stepUpBy1, Fixture::stepUpBy10,
                                    Fixture::stepDownBy1, Fixture::stepDownBy10}));
    // Each requested direction yields its by-1 case and then its by-10 case, so up, down, left,
    // right starts with stepUpBy1, stepUpBy10.
    EXPECT_EQ(steps.actions({D::up, D::down, D::left, D::right}),
              (std::vector<Fixture>{Fixture::stepUpBy1, Fixture::stepUpBy10, Fixture::stepDownBy1,
                                    Fixture::stepDownBy10, Fixture::stepLeftBy1, Fixture::stepLeftBy10,
                                    Fixture::stepRightBy1, Fixture::stepRightBy10}));
}

namespace {

// Pairs the values computed from a store with the expected name and text, so a single loop can
// compare every tool.
struct ToolRow {
    std::string raw;
    QString description;
    std::string expectedRaw;
    const char* expectedDescription;
};

// Computes the actual raw name with rawValue and the actual text with the store's own description
// function, for one action of that store.
template <class Store> ToolRow row(typename Store::ShortcutAction action, const char* raw, const char* description)
{
    return {rawValue(action), Store::description(action), raw, description};
}

} // namespace

// The names stand in users' shortcut files and the texts in the shortcut viewer: each tool's
// enumerators must line up with its blocks.
TEST(NudgeActions, ToolsKeepTheirNamesAndTexts)
{
    using C = CrosshairStore::ShortcutAction;
    using F = FrameStore::ShortcutAction;
    using G = GuideToolStore::ShortcutAction;
    using R = RulerStore::ShortcutAction;
    using L = LensStore::ShortcutAction;
    using M = MonocleStore::ShortcutAction;
    // The expected texts pin each tool's exact capitalization, which differs between tools: Lens
    // writes "Move window Left" while Monocle writes "Move Window left".
    const ToolRow rows[] = {
        row<CrosshairStore>(C::moveLeftBy1, "moveLeftBy1", "Move left by 1px"),
        row<CrosshairStore>(C::moveRightBy10, "moveRightBy10", "Move right by 10px"),
        row<CrosshairStore>(C::moveUpBy1, "moveUpBy1", "Move up by 1px"),
        row<CrosshairStore>(C::moveDownBy10, "moveDownBy10", "Move down by 10px"),
        row<FrameStore>(F::moveLeftBy1, "moveLeftBy1", "Move left by 1px"),
        row<FrameStore>(F::moveRightBy10, "moveRightBy10", "Move right by 10px"),
        row<FrameStore>(F::moveUpBy1, "moveUpBy1", "Move up by 1px"),
        row<FrameStore>(F::moveDownBy10, "moveDownBy10", "Move down by 10px"),
        row<GuideToolStore>(G::moveLeftBy1, "moveLeftBy1", "Move left by 1px"),
        row<GuideToolStore>(G::moveRightBy10, "moveRightBy10", "Move right by 10px"),
        row<GuideToolStore>(G::moveUpBy1, "moveUpBy1", "Move up by 1px"),
        row<GuideToolStore>(G::moveDownBy10, "moveDownBy10", "Move down by 10px"),
        row<RulerStore>(R::moveLeftBy1, "moveLeftBy1", "Move left by 1px"),
        row<RulerStore>(R::moveRightBy10, "moveRightBy10", "Move right by 10px"),
        row<RulerStore>(R::moveUpBy1, "moveUpBy1", "Move up by 1px"),
        row<RulerStore>(R::moveDownBy10, "moveDownBy10", "Move down by 10px"),
        row<LensStore>(L::moveWindowLeftBy1, "moveWindowLeftBy1", "Move window Left by 1px"),
        row<LensStore>(L::moveWindowRightBy10, "moveWindowRightBy10", "Move window Right by 10px"),
        row<LensStore>(L::moveWindowUpBy1, "moveWindowUpBy1", "Move window Up by 1px"),
        row<LensStore>(L::moveWindowDownBy10, "moveWindowDownBy10", "Move window Down by 10px"),
        row<LensStore>(L::moveCenterLeftBy1, "moveCenterLeftBy1", "Move center Left by 1px"),
        row<LensStore>(L::moveCenterRightBy10, "moveCenterRightBy10", "Move center Right by 10px"),
        row<LensStore>(L::moveCenterUpBy1, "moveCenterUpBy1", "Move center Up by 1px"),
        row<LensStore>(L::moveCenterDownBy10, "moveCenterDownBy10", "Move center Down by 10px"),
        row<MonocleStore>(M::moveMouseLeftBy1, "moveMouseLeftBy1", "Move mouse left by 1px"),
        row<MonocleStore>(M::moveMouseRightBy10, "moveMouseRightBy10", "Move mouse right by 10px"),
        row<MonocleStore>(M::moveMouseUpBy1, "moveMouseUpBy1", "Move mouse up by 1px"),
        row<MonocleStore>(M::moveMouseDownBy10, "moveMouseDownBy10", "Move mouse down by 10px"),
        row<MonocleStore>(M::moveWindowLeftBy1, "moveWindowLeftBy1", "Move Window left by 1px"),
        row<MonocleStore>(M::moveWindowRightBy10, "moveWindowRightBy10", "Move Window right by 10px"),
        row<MonocleStore>(M::moveWindowUpBy1, "moveWindowUpBy1", "Move Window up by 1px"),
        row<MonocleStore>(M::moveWindowDownBy10, "moveWindowDownBy10", "Move Window down by 10px"),
    };
    for (const auto& tool : rows) {
        EXPECT_EQ(tool.raw, tool.expectedRaw);
        EXPECT_EQ(tool.description.toStdString(), tool.expectedDescription) << tool.expectedRaw;
    }
}
