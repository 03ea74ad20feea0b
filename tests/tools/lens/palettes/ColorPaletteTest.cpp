/*
 * Tests the palette's list rules and its stored record. Added colours go to the front, and an
 * equal colour is refused with a notice. The record keeps only the name and the hex texts and
 * reads back as a separate palette. Removal drops one equal entry for each colour given.
 */
#include "tools/lens/palettes/ColorPalette.h"
#include "tools/lens/palettes/PaletteRecordJson.h"

#include "support/LensTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ColorPalette, NewColoursGoFirstAndADuplicateIsRefusedWithANotice)
{
    test::LensDesk desk;
    ColorPalette palette("Default");
    const Color a = Color::calibrated(1, 0, 0);
    const Color b = Color::calibrated(0, 1, 0);
    const Color c = Color::calibrated(0, 0, 1);
    palette.add(a);
    palette.add(b);
    palette.add(c);
    EXPECT_EQ(palette.colors.get(), (std::vector<Color>{c, b, a}));
    // The notice count is compared as a difference, so notices shown before this point do not
    // matter.
    const int shown = Notifier::shared().shownCount();
    palette.add(b);
    EXPECT_EQ(palette.colors->size(), 3u);
    EXPECT_EQ(Notifier::shared().shownCount(), shown + 1);
    const auto* message = std::get_if<CustomMessage>(&Notifier::shared().lastNotice()->content.message);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "#00FF00 is already in your palette");

    // The same hex text in another colour space is another colour.
    palette.add(Color::sRGB(0, 1, 0));
    EXPECT_EQ(palette.colors->size(), 4u);
}

TEST(ColorPalette, TheStoredFormIsTheNameAndHexTextsAndReadsBackAsANewPalette)
{
    ColorPalette palette("Mine");
    palette.colors = std::vector<Color>{Color::calibrated(1, 0.5, 0), Color::calibrated(0.2, 0.2, 0.2)};
    palette.selectedColors = std::vector<Color>{Color::calibrated(1, 0.5, 0)};
    // Green 0.5 is written as 7F and 0.2 as 33; the selected colour is left out of the record.
    const PaletteRecord record = palette.record();
    EXPECT_EQ(record, (PaletteRecord{"Mine", {"#FF7F00", "#333333"}}));
    // nlohmann::json's default object keeps its keys sorted, so colors comes before name.
    EXPECT_EQ(nlohmann::json(record).dump(), R"({"colors":["#FF7F00","#333333"],"name":"Mine"})");

    const auto read = ColorPalette::fromRecord(record);
    // Reading makes a new palette with its own id and no selection, and the hex text gives back
    // 127/255 rather than the 0.5 that was written.
    EXPECT_NE(read->id(), palette.id());
    EXPECT_EQ(read->name.get(), "Mine");
    EXPECT_TRUE(read->selectedColors->empty());
    EXPECT_EQ(read->colors.get(),
              (std::vector<Color>{Color::calibrated(255 / 255.0, 127 / 255.0, 0),
                                  Color::calibrated(51 / 255.0, 51 / 255.0, 51 / 255.0)}));
    // A record without its colors list fails to read with a json exception.
    EXPECT_THROW(nlohmann::json::parse(R"({"name":"x"})").get<PaletteRecord>(), nlohmann::json::exception);
}

TEST(ColorPalette, RemovingTakesTheFirstEqualColourForEachColourGiven)
{
    const Color a = Color::calibrated(1, 0, 0);
    const Color b = Color::calibrated(0, 1, 0);
    const Color c = Color::calibrated(0, 0, 1);
    const Color srgbA = Color::sRGB(1, 0, 0);
    // Each case starts from a, b, a, c, srgbA: a appears twice, and srgbA has a's components in
    // another colour space.
    const struct {
        const char* name;
        std::vector<Color> remove;
        std::vector<Color> left;
    } cases[] = {
        {"one of two equal colours: the first", {a}, {b, a, c, srgbA}},
        {"both equal colours", {a, a}, {b, c, srgbA}},
        {"more than there are", {a, a, a, c}, {b, srgbA}},
        {"another space is another colour", {srgbA}, {a, b, a, c}},
        {"a colour not there", {Color::calibrated(0.5, 0.5, 0.5)}, {a, b, a, c, srgbA}},
        {"nothing", {}, {a, b, a, c, srgbA}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ColorPalette palette("P");
        palette.colors = std::vector<Color>{a, b, a, c, srgbA};
        palette.removeColors(test.remove);
        EXPECT_EQ(palette.colors.get(), test.left);
    }
}
