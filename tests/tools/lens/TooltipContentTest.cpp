/*
 * Builds tooltip contents for a colour and checks the five fixed format lines. It also checks the
 * contrast level and ratio labels, which exist only when the store has the contrast checker on.
 */
#include "tools/lens/TooltipContent.h"

#include "common/Theme.h"
#include "support/LensTesting.h"
#include "tools/lens/LensStore.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Collects the text of each format label, in the order formatLabels gives them.
std::vector<QString> texts(const TooltipContent& content)
{
    std::vector<QString> result;
    for (QLabel* label : content.formatLabels())
        result.push_back(label->text());
    return result;
}

} // namespace

TEST(TooltipContent, ListsFiveFormatsWhateverTheLensShowsAndTheContrastOnlyWithTheChecker)
{
    test::LensDesk desk;
    auto store = std::make_shared<LensStore>();
    // yCbCr is chosen for the lens, yet the list below keeps its own five formats.
    store->colorFormat = ColorFormatType::yCbCr;
    store->hasContrastChecker = false;
    const ViewEnvironment environment{&Theme::shared(), true, true};
    const Color color = Color::calibrated(0.2, 0.4, 0.6);
    TooltipContent plain(environment, *store, color);
    // (0.2, 0.4, 0.6) × 255 gives 51, 102, 153, which is hex 336699. For HSL, max 0.6 and min 0.2
    // give lightness 0.4 and saturation 0.4 / 0.8 = 50%. With blue largest, the hue is 240 + 60 ×
    // (0.2 − 0.4) / 0.4 = 210.
    EXPECT_EQ(texts(plain),
              (std::vector<QString>{"#336699", string(ColorFormatType::htmlColor, color), "rgb(51, 102, 153)",
                                    "rgb(20%, 40%, 60%)", "hsl(210, 50%, 40%)"}));
    EXPECT_FALSE(plain.levelLabel());

    store->hasContrastChecker = true;
    store->backgroundColor = Color::calibrated(1, 1, 1);
    TooltipContent black(environment, *store, Color::calibrated(0, 0, 0));
    ASSERT_TRUE(black.levelLabel());
    // Black on white gives a ratio of 21, shown to two decimals in parentheses and rated AAA in
    // bold.
    EXPECT_EQ(black.levelLabel()->text(), "AAA");
    EXPECT_EQ(black.ratioLabel()->text(), "(21.00)");
    EXPECT_TRUE(black.levelLabel()->font().bold());

    TooltipContent light(environment, *store, Color::calibrated(0.9, 0.9, 0.9));
    // Light grey on white fails, and its ratio text is contrastRatio's result to two decimals.
    EXPECT_EQ(light.levelLabel()->text(), "Fail");
    EXPECT_EQ(
        light.ratioLabel()->text(),
        QString("(%1)").arg(contrastRatio(Color::calibrated(0.9, 0.9, 0.9), Color::calibrated(1, 1, 1)), 0, 'f', 2));
}
