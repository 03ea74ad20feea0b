/*
 * Tests the median-cut quantiser, which picks at most eight representative colours from an image.
 * The single steps are checked on their own: choosing the widest channel, stable sorting, finding
 * the cut, reading pixels and picking a box's most frequent colour. The whole extraction is run on
 * small images, and delivery through the run loop is checked. Finally a randomised comparison runs
 * against a plain step-by-step oracle kept below; both read the same column-major pixels, so any
 * difference in order or ties fails.
 */
#include "tools/lens/palettes/MedianCutQuantizer.h"

#include "support/RunLoop.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace solvandra;

namespace solvandra {
// Colours in failure messages as (r, g, b).
void PrintTo(const RGB& color, std::ostream* out)
{
    *out << "(" << color.r << ", " << color.g << ", " << color.b << ")";
}
} // namespace solvandra

namespace {

using Box = MedianCutQuantizer::Box;
using Pixel = MedianCutQuantizer::Pixel;
using Side = MedianCutQuantizer::Side;

// Fills an ARGB32 image from colours given column by column at index x × height + y, keeping their
// alpha; the vector must hold width × height colours.
QImage pixelsImage(int width, int height, const std::vector<QColor>& columnMajor)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, columnMajor[std::size_t(x * height + y)]);
    }
    return image;
}

std::vector<RGB> rgbOf(const std::vector<Color>& colors)
{
    std::vector<RGB> result;
    for (const Color& color : colors) {
        // Components are scaled back to 0–255 and rounded, so a calibrated 128/255 compares as
        // 128.
        result.push_back(RGB{std::int64_t(std::lround(color.redComponent() * 255)),
                             std::int64_t(std::lround(color.greenComponent() * 255)),
                             std::int64_t(std::lround(color.blueComponent() * 255))});
    }
    return result;
}

Box redBox(const std::vector<std::int64_t>& values)
{
    // A box whose pixels differ only in red, for testing cuts on the red channel.
    Box box;
    for (auto value : values)
        box.colors.push_back(Pixel(int(value), 0, 0));
    return box;
}

} // namespace

TEST(MedianCutQuantizer, TheCutFallsWhereTheRunningSumReachesHalfTheTotal)
{
    const struct {
        std::vector<std::int64_t> values;
        // Cut is the size of the lower part: {5, 100} has half 52.5, which the running sum reaches
        // only at index 1.
        std::size_t cut;
    } cases[] = {
        {{10, 20, 30, 40}, 2}, // 10 + 20 + 30 = 60 >= 50
        {{5, 100}, 1},         {{100, 100}, 0}, // the lower part is empty: equal colours are never cut apart
        {{0, 0, 0}, 0},        {{1, 1, 1, 1, 1}, 2}, // 3 >= 2.5
    };
    for (const auto& c : cases)
        EXPECT_EQ(MedianCutQuantizer::medianIndex(redBox(c.values), Side::red), c.cut) << c.values.size();
}

TEST(MedianCutQuantizer, TheWidestChannelIsCutAndTiesGoToRedThenGreen)
{
    const auto box = [](Pixel low, Pixel high) { return Box{{low, high}}; };
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {60, 10, 20})), Side::red);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {50, 50, 10})), Side::red);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {10, 50, 50})), Side::green);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {50, 10, 50})), Side::red);
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 0, 0}, {10, 20, 30})), Side::blue);
    // The range is the spread whatever the pixel order: 200 down to 10 is 190 on green.
    EXPECT_EQ(MedianCutQuantizer::longestSide(box({0, 200, 0}, {0, 10, 0})), Side::green);
}

TEST(MedianCutQuantizer, SortingKeepsTheOrderOfColoursEqualOnTheChannel)
{
    // Green records the original order, so each equal red pair must keep 2 before 4 and 1 before
    // 3.
    Box box{{{30, 1, 0}, {10, 2, 0}, {30, 3, 0}, {10, 4, 0}, {20, 5, 0}}};
    MedianCutQuantizer::sort(box, Side::red);
    EXPECT_EQ(box.colors, (std::vector<Pixel>{{10, 2, 0}, {10, 4, 0}, {20, 5, 0}, {30, 1, 0}, {30, 3, 0}}));
}

TEST(MedianCutQuantizer, PixelsAreReadColumnByColumnWithoutAlpha)
{
    const QImage image = pixelsImage(2, 2, {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0, 10), QColor(4, 0, 0)});
    // x outer, y inner: (0,0), (0,1), (1,0), (1,1).
    EXPECT_EQ(MedianCutQuantizer::pixels(image), (std::vector<Pixel>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    // An image in another format still yields one pixel per position.
    EXPECT_EQ(MedianCutQuantizer::pixels(image.convertToFormat(QImage::Format_RGB888)).size(), 4u);
}

TEST(MedianCutQuantizer, ABoxStandsForItsMostFrequentColour)
{
    // 2, 2, 2 appears twice against once for each other colour.
    EXPECT_EQ(MedianCutQuantizer::representativeColor(Box{{{1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {3, 3, 3}}}),
              (RGB{2, 2, 2}));
    EXPECT_EQ(MedianCutQuantizer::representativeColor(Box{{{9, 9, 9}}}), (RGB{9, 9, 9}));
}

TEST(MedianCutQuantizer, ExtractsTheColoursOfTheCutTree)
{
    // Here the first cut sorts three blacks before three reds; the sum 300 reaches 150 only at
    // index 4, so the lower box holds three blacks and one red and stands for black.
    const QColor black(0, 0, 0), red(100, 0, 0);
    // Three of each: black from the lower part comes first.
    EXPECT_EQ(rgbOf(MedianCutQuantizer::colors(pixelsImage(2, 3, {black, red, black, red, black, red}))),
              (std::vector<RGB>{{0, 0, 0}, {100, 0, 0}}));

    // One black among a thousand reds always shares its box with reds, and loses.
    std::vector<QColor> mostlyRed(1001, red);
    mostlyRed[500] = black;
    // 7 × 143 gives exactly the 1001 pixels.
    EXPECT_EQ(rgbOf(MedianCutQuantizer::colors(pixelsImage(7, 143, mostlyRed))), (std::vector<RGB>{{100, 0, 0}}));

    // One colour gives that colour once; no pixels give none.
    EXPECT_EQ(rgbOf(MedianCutQuantizer::colors(pixelsImage(3, 3, std::vector<QColor>(9, QColor(7, 8, 9))))),
              (std::vector<RGB>{{7, 8, 9}}));
    EXPECT_TRUE(MedianCutQuantizer::colors(QImage()).empty());
    EXPECT_TRUE(MedianCutQuantizer::representativeColors({}).empty());
}

TEST(MedianCutQuantizer, ColoursComeOutCalibratedAndOpaque)
{
    // Alpha 40 is dropped: the colour comes out with alpha 1.
    const auto colors = MedianCutQuantizer::colors(pixelsImage(1, 1, {QColor(255, 128, 0, 40)}));
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors.front(), Color::calibrated(1.0, 128 / 255.0, 0.0, 1));
}

TEST(MedianCutQuantizer, NeverMoreThanEightColoursAndNeverOneTwice)
{
    // A fixed seed draws the same noise on every run, so the expected count holds each time.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> channel(0, 255);
    QImage noise(200, 150, QImage::Format_ARGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixelColor(x, y, QColor(channel(random), channel(random), channel(random)));
    }
    const auto colors = rgbOf(MedianCutQuantizer::colors(noise));
    // Seven cuts from one box give eight boxes, and this noise has enough different colours to
    // fill all eight distinctly.
    EXPECT_EQ(colors.size(), 8u);
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> distinct;
    for (const RGB& c : colors)
        distinct.insert({c.r, c.g, c.b});
    EXPECT_EQ(distinct.size(), colors.size());
}

TEST(MedianCutQuantizer, FourSolidBandsGiveExactlyTheirColours)
{
    QImage bands(160, 100, QImage::Format_ARGB32);
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220), QColor(240, 200, 40)};
    QPainter painter(&bands);
    // Four 40-pixel bands fill the 160 width exactly, so only four colours exist in the image.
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

TEST(MedianCutQuantizer, HandsItsColoursToTheMainRunLoopLater)
{
    std::optional<std::vector<Color>> delivered;
    MedianCutQuantizer::quantize(pixelsImage(1, 1, {QColor(10, 20, 30)}),
                                 [&](std::vector<Color> colors) { delivered = std::move(colors); });
    // Nothing arrives during the call itself; one pass of the run loop delivers the colours.
    EXPECT_FALSE(delivered);
    test::runOnePass();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(rgbOf(*delivered), (std::vector<RGB>{{10, 20, 30}}));
}

namespace {

// The quantiser as first written, step by step: a copied list of colours per box, a stable sort,
// the running sum in floating point and a map of counts. The oracle that the compact quantiser
// must match colour for colour, ties included.
std::vector<RGB> straightforwardColors(const QImage& source)
{
    // Converting first makes the oracle read every format the same way, and only red, green and
    // blue are read from each pixel.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::vector<RGB> all;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            all.push_back(RGB{qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    const auto value = [](const RGB& c, int side) { return side == 0 ? c.r : side == 1 ? c.g : c.b; };
    std::deque<std::vector<RGB>> queue{all};
    // Each round takes the oldest box and puts two back, so seven rounds leave eight boxes.
    for (int round = 0; round < 7; ++round) {
        std::vector<RGB> box = std::move(queue.front());
        queue.pop_front();
        // A box of zero or one pixel cannot be cut, so it is queued twice and keeps its place in
        // the order like a split box; its repeated colour is dropped at the end.
        if (box.size() < 2) {
            queue.push_back(box);
            queue.push_back(box);
            continue;
        }
        // Starting low at 255 and high at 0 works because channels stay within 0–255 and the box
        // has at least two pixels here.
        std::int64_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        for (const RGB& c : box)
            for (int side = 0; side < 3; ++side) {
                low[side] = std::min(low[side], value(c, side));
                high[side] = std::max(high[side], value(c, side));
            }
        const std::int64_t r = high[0] - low[0], g = high[1] - low[1], b = high[2] - low[2];
        // Blue only when strictly widest, green when wider than red, red otherwise: ties go to
        // red, then green, as longestSide is tested to do.
        const int side = b > r && b > g ? 2 : g > r ? 1 : 0;
        std::stable_sort(box.begin(), box.end(),
                         [&](const RGB& x, const RGB& y) { return value(x, side) < value(y, side); });
        std::int64_t total = 0;
        for (const RGB& c : box)
            total += value(c, side);
        // Halving in floating point keeps an odd total exact, such as 2.5 for five ones.
        const double half = double(total) * 0.5;
        std::int64_t running = 0;
        std::size_t cut = 0;
        // The last pixel always brings the running sum to the total, so the cut stays inside the
        // box; on an all-zero channel it stops at 0 and the lower part is empty.
        for (; cut < box.size(); ++cut) {
            running += value(box[cut], side);
            if (double(running) >= half)
                break;
        }
        // The lower part, the pixels before the cut, is queued first, ahead of the upper part.
        queue.emplace_back(box.begin(), box.begin() + std::ptrdiff_t(cut));
        queue.emplace_back(box.begin() + std::ptrdiff_t(cut), box.end());
    }
    std::vector<RGB> result;
    for (const auto& box : queue) {
        if (box.empty())
            continue;
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, int> counts;
        // Strict > keeps the colour that first reaches the highest count, so a tie goes to the one
        // that gets there earliest in the sorted box.
        RGB best;
        int bestCount = 0;
        for (const RGB& c : box) {
            const int count = ++counts[{c.r, c.g, c.b}];
            if (count > bestCount) {
                best = c;
                bestCount = count;
            }
        }
        // A colour given by several boxes, such as the copies of an uncut box, is added once, at
        // the place of its first box.
        if (std::find(result.begin(), result.end(), best) == result.end())
            result.push_back(best);
    }
    return result;
}

// Random pixels whose channels take values from the given lists: few values make many ties, on
// the cut channel and in the counts.
QImage randomImage(int width, int height, std::mt19937& random, const std::vector<int>& reds,
                   const std::vector<int>& greens, const std::vector<int>& blues)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Each channel is drawn uniformly from its list, which must not be empty.
    const auto pick = [&](const std::vector<int>& values) {
        return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(pick(reds), pick(greens), pick(blues)));
    return image;
}

} // namespace

TEST(MedianCutQuantizer, GivesExactlyTheColoursOfTheStraightforwardQuantiser)
{
    std::mt19937 random(37);
    std::vector<int> every(256);
    for (int i = 0; i < 256; ++i)
        every[std::size_t(i)] = i;
    const std::vector<int> few = {0, 60, 61, 200}, two = {0, 255}, none = {0}, one = {128};
    struct Case {
        const char* what;
        std::vector<int> reds, greens, blues;
    };
    const std::vector<Case> cases = {
        {"every colour", every, every, every},
        {"few levels", few, few, few},
        {"two levels", two, two, two},
        {"red alone varies", every, one, one},
        {"red and blue vary a little", few, none, two},
        {"black and one grey", none, {0, 1}, none},
    };
    // Thin, tiny and odd sizes bring boxes of one or two pixels and images of a single row or
    // column.
    const QSize sizes[] = {{200, 150}, {150, 150}, {37, 23}, {1, 40}, {40, 1}, {2, 1}, {3, 3}};
    for (const Case& c : cases) {
        for (const QSize size : sizes) {
            // One generator runs through all cases, so each repeat draws a new image.
            for (int repeat = 0; repeat < 3; ++repeat) {
                SCOPED_TRACE(testing::Message()
                             << c.what << " " << size.width() << "x" << size.height() << " #" << repeat);
                const QImage image = randomImage(size.width(), size.height(), random, c.reds, c.greens, c.blues);
                // ASSERT stops at the first mismatch, and the trace names the image that caused
                // it.
                ASSERT_EQ(rgbOf(MedianCutQuantizer::colors(image)), straightforwardColors(image));
            }
        }
    }
    // A screen-like picture: flat panels, a gradient and text lines.
    QImage screen(200, 150, QImage::Format_RGB32);
    screen.fill(QColor(236, 236, 240));
    QPainter painter(&screen);
    QLinearGradient gradient(0, 0, 200, 0);
    gradient.setColorAt(0, QColor(40, 90, 200));
    gradient.setColorAt(1, QColor(220, 60, 120));
    painter.fillRect(0, 0, 200, 20, gradient);
    painter.fillRect(0, 20, 40, 130, QColor(48, 52, 60));
    painter.setPen(QColor(20, 20, 20));
    for (int y = 30; y < 140; y += 7)
        painter.drawLine(60, y, 180, y);
    painter.end();
    // Flat panels give large equal counts, while the gradient spreads many near colours across the
    // top.
    EXPECT_EQ(rgbOf(MedianCutQuantizer::colors(screen)), straightforwardColors(screen));
}
