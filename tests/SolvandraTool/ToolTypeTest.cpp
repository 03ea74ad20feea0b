/*
 * Pins `ToolType`'s six cases in their order, their exact raw-value strings, their JSON coding
 * through nlohmann, and the `ToolMetadata` catalogue for each case.
 */
#include "SolvandraTool/ToolMetadata.h"
#include "SolvandraTool/ToolType.h"
#include "base/RawValueJson.h"
#include "support/HotKeyDefaults.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ToolType, CasesInOrderAndExactRawValues)
{
    const std::vector<ToolType> expected{ToolType::lens,  ToolType::ruler,   ToolType::frame,
                                         ToolType::guide, ToolType::monocle, ToolType::crosshair};
    // Case order matters beyond listing: `allCases` drives iteration elsewhere, such as opening
    // every type once.
    EXPECT_EQ(allCases<ToolType>(), expected);
    EXPECT_EQ(rawValue(ToolType::crosshair), "crosshair");
    EXPECT_EQ(fromRawValue<ToolType>("lens"), ToolType::lens);
    // Matching is exact: a different case, surrounding space, an empty string or a longer word all
    // give `nullopt`.
    for (const char* text : {"Lens", "", "lens ", "LENS", "lenses"})
        EXPECT_EQ(fromRawValue<ToolType>(text), std::nullopt) << text;
}

TEST(ToolType, CodesAsJsonTextsAndRejectsUnknownText)
{
    EXPECT_EQ(nlohmann::json(std::vector<ToolType>{ToolType::lens}).dump(), R"(["lens"])");
    const auto decoded = nlohmann::json::parse(R"(["monocle","frame"])").get<std::vector<ToolType>>();
    EXPECT_EQ(decoded, (std::vector<ToolType>{ToolType::monocle, ToolType::frame}));
    // Decoding an unknown raw value throws a nlohmann exception rather than skipping the entry.
    EXPECT_THROW(nlohmann::json::parse(R"(["Lens"])").get<std::vector<ToolType>>(), nlohmann::json::exception);
}

TEST(ToolMetadata, CatalogueTable)
{
    struct Row {
        ToolType type;
        const char* title;
        const char* shortTitle;
        const char* icon;
        // These instance limits are the same ones `ToolBoxStore` enforces when opening, for
        // example 2 lenses and 4 rulers.
        int maxInstances;
    };
    const Row rows[] = {
        {ToolType::lens, "Lens", "Le", "lens-tool", 2},
        {ToolType::ruler, "Ruler", "Ru", "ruler-tool", 4},
        {ToolType::frame, "Frame", "Fr", "frame-tool", 1},
        {ToolType::guide, "Guide", "Gu", "guide-tool", 1},
        {ToolType::monocle, "Monocle", "Mo", "monocle-tool", 1},
        {ToolType::crosshair, "Crosshair", "Cr", "crosshair-tool", 1},
    };
    for (const Row& row : rows) {
        const ToolMetadata& metadata = ToolMetadata::of(row.type);
        SCOPED_TRACE(row.title);
        EXPECT_EQ(metadata.title, row.title);
        EXPECT_EQ(metadata.shortTitle, row.shortTitle);
        EXPECT_EQ(metadata.icon, row.icon);
        EXPECT_EQ(metadata.maxInstanceCount, row.maxInstances);
        // Each tool's shortcut is Command with the digit key that `digitKeyCode` gives for that
        // type.
        EXPECT_EQ(metadata.shortcut, KeyCombo(modifier::command, test::digitKeyCode(row.type)));
    }
}
