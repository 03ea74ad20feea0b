/*
 * Tests MedianCutQuantizer's steps and its result. pixels reads an image column by column into RGB
 * values without alpha. A box of colours is sorted on its widest channel and cut where the running
 * sum reaches half that channel's total, and each final box stands for its most frequent colour.
 * colors turns these into opaque calibrated colours, and quantize hands them to a callback on a
 * later main run loop pass.
 */
#include "colorpalettes/MedianCutQuantizer.h"

#include "support/RunLoop.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace solvandra;

namespace {

using Box = MedianCutQuantizer::Box;
using Side = MedianCutQuantizer::Side;

// Fills the image from a flat list in column-major order: the colour for (x, y) is element x *
// height + y, e.g. (1, 0) in a 2-by-2 image is element 2.
QImage pixelsImage(int width, int height, const std::vector<QColor>& columnMajor)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, columnMajor[std::size_t(x * height + y)]);
    }
    return image;
}

// Turns each 0..1 component back into a 0..255 integer by rounding, e.g. 128/255 gives 128, so
// results compare with the input channels.
std::vector<RGB> rgbOf(const std::vector<Color>& colors)
{
    std::vector<RGB> result;
    for (const Color& color : colors) {
        result.push_back(RGB{std::int64_t(std::lround(color.redComponent() * 255)),
                             std::int64_t(std::lround(color.greenComponent() * 255)),
                             std::int64_t(std::lround(color.blueComponent() * 255))});
    }
    return result;
}

// A box whose colours differ only in red, so the red values alone decide sorting and cutting.
Box redBox(const std::vector<std::int64_t>& values)
{
    Box box;
    for (auto value : values)
        box.colors.push_back(RGB{value, 0, 0});
    return box;
}

} // namespace

// The cut is the first index where the running sum is at least half the total, e.g. for {5, 100}
// the total is 105 and half 52.5: 5 falls short and 105 reaches it at index 1.
TEST(MedianCutQuantizer, TheCutFallsWhereTheRunningSumReachesHalfTheTotal)
{
    const struct {
        std::vector<std::int64_t> values;
        std::size_t cut;
    } cases[] = {
        {{10, 20, 30, 40}, 2}, // 10 + 20 + 30 = 60 >= 50
        {{5, 100}, 1},
        {{100, 100}, 0},       // the lower part is empty: equal colours are never cut apart
        {{0, 0, 0}, 0},
        {{1, 1, 1, 1, 1}, 2},  // 3 >= 2.5
    };
    for (const auto& c : cases)
        EXPECT_EQ(MedianCutQuantizer::medianIndex(redBox(c.values), Side::red), c.cut) << c.values.size();
}

// longestSide compares each channel's range, and the range is the same whichever colour is lower:
// in the last case green spans 200 down to 10, 190, against 0 for the others.
TEST(MedianCutQuantizer, TheWidestChannelIsCutAndTiesGoToRedThenGreen)
{
    const auto box = [](RGB low, RGB high) { return Box{{low, high}}; };
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {60, 10, 20})), Side::red);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {50, 50, 10})), Side::red);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {10, 50, 50})), Side::green);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {50, 10, 50})), Side::red);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {10, 20, 30})), Side::blue);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 200, 0}, {0, 10, 0})), Side::green);
}

// The sort looks only at the chosen channel and keeps ties in order: green just tags the original
// positions, so 2 stays before 4 and 1 before 3.
TEST(MedianCutQuantizer, SortingKeepsTheOrderOfColoursEqualOnTheChannel)
{
    Box box{{{30, 1, 0}, {10, 2, 0}, {30, 3, 0}, {10, 4, 0}, {20, 5, 0}}};
    MedianCutQuantizer::sort(box, Side::red);
    EXPECT_EQ(box.colors, (std::vector<RGB>{{10, 2, 0}, {10, 4, 0}, {20, 5, 0}, {30, 1, 0}, {30, 3, 0}}));
}

// Alpha is dropped, so the pixel with alpha 10 still reads red 3; an RGB888 image also gives one
// value per pixel.
TEST(MedianCutQuantizer, PixelsAreReadColumnByColumnWithoutAlpha)
{
    const QImage image = pixelsImage(2, 2, {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0, 10), QColor(4, 0, 0)});
    // x outer, y inner: (0,0), (0,1), (1,0), (1,1).
    EXPECT_EQ(MedianCutQuantizer::pixels(image), (std::vector<RGB>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(MedianCutQuantizer::pixels(image.convertToFormat(QImage::Format_RGB888)).size(), 4u);
}

// The most frequent colour wins, not the mean: 2,2,2 appears twice among four.
TEST(MedianCutQuantizer, ABoxStandsForItsMostFrequentColour)
{
    EXPECT_EQ(MedianCutQuantizer::representativeColor(Box{{{1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {3, 3, 3}}}), (RGB{2, 2, 2}));
    EXPECT_EQ(MedianCutQuantizer::representativeColor(Box{{{9, 9, 9}}}), (RGB{9, 9, 9}));
}

// Two colours three times each give black first; a lone black among 7 by 143 = 1001 pixels is
// absorbed into red.
TEST(MedianCutQuantizer, ExtractsTheColoursOfTheCutTree)
{
    const QColor black(0, 0, 0), red(100, 0, 0);
    // Three of each: black from the lower part comes first.
    EXPECT_EQ(rgbOf(MedianCutQuantizer::colors(pixelsImage(2, 3, {black, red, black, red, black, red}))),
              (std::vector<RGB>{{0, 0, 0}, {100, 0, 0}}));

    // One black among a thousand reds always shares its box with reds, and loses.
    std::vector<QColor> mostlyRed(1001, red);
    // Index 500 is x = 3, y = 71, since 3 * 143 = 429.
    mostlyRed[500] = black;
    EXPECT_EQ(rgbOf(MedianCutQuantizer::colors(pixelsImage(7, 143, mostlyRed))), (std::vector<RGB>{{100, 0, 0}}));

    // One colour gives that colour once; no pixels give none.
    EXPECT_EQ(rgbOf(MedianCutQuantizer::colors(pixelsImage(3, 3, std::vector<QColor>(9, QColor(7, 8, 9))))),
              (std::vector<RGB>{{7, 8, 9}}));
    // An empty image and an empty list of boxes both give no colours.
    EXPECT_TRUE(MedianCutQuantizer::colors(QImage()).empty());
    EXPECT_TRUE(MedianCutQuantizer::representativeColors({}).empty());
}

// Channels become fractions of 255, and alpha 40 is replaced by full opacity.
TEST(MedianCutQuantizer, ColoursComeOutCalibratedAndOpaque)
{
    const auto colors = MedianCutQuantizer::colors(pixelsImage(1, 1, {QColor(255, 128, 0, 40)}));
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors.front(), Color::calibrated(1.0, 128 / 255.0, 0.0, 1));
}

// A fixed seed makes the noise the same on every run; the noise has far more distinct colours than
// eight, and the set shows that no colour comes out twice.
TEST(MedianCutQuantizer, NeverMoreThanEightColoursAndNeverOneTwice)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> channel(0, 255);
    QImage noise(200, 150, QImage::Format_ARGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixelColor(x, y, QColor(channel(random), channel(random), channel(random)));
    }
    const auto colors = rgbOf(MedianCutQuantizer::colors(noise));
    EXPECT_EQ(colors.size(), 8u);
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> distinct;
    for (const RGB& c : colors)
        distinct.insert({c.r, c.g, c.b});
    EXPECT_EQ(distinct.size(), colors.size());
}

// Four solid bands of 40 by 100 = 4000 pixels each must come back exactly, with no blended
// colours, in any order.
TEST(MedianCutQuantizer, FourSolidBandsGiveExactlyTheirColours)
{
    QImage bands(160, 100, QImage::Format_ARGB32);
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220), QColor(240, 200, 40)};
    QPainter painter(&bands);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * 40, 0, 40, 100, colours[i]);
    painter.end();
    const auto colors = rgbOf(MedianCutQuantizer::colors(bands));
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> found;
    for (const RGB& c : colors)
        found.insert({c.r, c.g, c.b});
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> expected;
    for (const QColor& c : colours)
        expected.insert({c.red(), c.green(), c.blue()});
    EXPECT_EQ(found, expected);
    EXPECT_EQ(colors.size(), 4u);
}

// quantize must not call back before the run loop runs; one pass then delivers the colours.
TEST(MedianCutQuantizer, HandsItsColoursToTheMainRunLoopLater)
{
    std::optional<std::vector<Color>> delivered;
    MedianCutQuantizer::quantize(pixelsImage(1, 1, {QColor(10, 20, 30)}), [&](std::vector<Color> colors) {
        delivered = std::move(colors);
    });
    EXPECT_FALSE(delivered);
    test::runOnePass();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(rgbOf(*delivered), (std::vector<RGB>{{10, 20, 30}}));
}
