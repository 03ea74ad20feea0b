/*
 * Reduces a bitmap to a few representative colours by median cut. pixels flattens the image column
 * by column into RGB triples. representativeColors then splits boxes breadth-first, each along its
 * widest channel at a weighted median, and reduces every non-empty box to its most frequent
 * colour, dropping repeats. colors scales the bytes to opaque calibrated colours, and quantize
 * hands them to its completion through the main queue.
 */
#include "colorpalettes/MedianCutQuantizer.h"

#include "platform/MainQueue.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>

namespace solvandra {

namespace {

std::int64_t channel(const RGB& color, MedianCutQuantizer::Side side)
{
    switch (side) {
    case MedianCutQuantizer::Side::red: return color.r;
    case MedianCutQuantizer::Side::green: return color.g;
    case MedianCutQuantizer::Side::blue: return color.b;
    }
    // This line is reached only for a value outside the three cases, which reads as red.
    return color.r;
}

} // namespace

std::vector<RGB> MedianCutQuantizer::pixels(const QImage& bitmap)
{
    // Other formats are converted to 32-bit ARGB, so every scan line can be read as QRgb. Alpha is
    // dropped.
    const QImage image = bitmap.format() == QImage::Format_ARGB32 || bitmap.format() == QImage::Format_RGB32
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    std::vector<RGB> result;
    result.reserve(std::size_t(width) * std::size_t(height));
    // The outer loop runs over columns, so pixels come out in column-major order. The stable sort
    // keeps that order among equal keys.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
            result.push_back(RGB{qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    }
    return result;
}

MedianCutQuantizer::Side MedianCutQuantizer::longestSide(const Box& box)
{
    // The ranges start inverted. An empty box gives -255 for every channel, and the ties below
    // then pick red.
    std::int64_t minR = 255, minG = 255, minB = 255;
    std::int64_t maxR = 0, maxG = 0, maxB = 0;
    for (const RGB& color : box.colors) {
        minR = std::min(minR, color.r);
        maxR = std::max(maxR, color.r);
        minG = std::min(minG, color.g);
        maxG = std::max(maxG, color.g);
        minB = std::min(minB, color.b);
        maxB = std::max(maxB, color.b);
    }
    const std::int64_t red = maxR - minR;
    const std::int64_t green = maxG - minG;
    const std::int64_t blue = maxB - minB;
    // Ties favour red over green and blue, and green over blue. Ranges of 10, 40 and 40 pick
    // green.
    if (blue > red && blue > green)
        return Side::blue;
    if (green > red)
        return Side::green;
    return Side::red;
}

void MedianCutQuantizer::sort(Box& box, Side side)
{
    // Pixel channels are bytes: a counting sort, stable by construction, does in one pass what a
    // comparison sort needs n log n steps for. Other values take the general way.
    std::array<std::size_t, 257> starts{};
    for (const RGB& color : box.colors) {
        const std::int64_t value = channel(color, side);
        // Any value outside a byte falls back to a stable_sort of the whole box, and the partial
        // counts are discarded.
        if (value < 0 || value > 255) {
            std::stable_sort(box.colors.begin(), box.colors.end(),
                             [side](const RGB& a, const RGB& b) { return channel(a, side) < channel(b, side); });
            return;
        }
        // Counts are stored at value + 1, so the prefix sums give each value's start. For values
        // 3, 1, 3, value 1 starts at 0 and value 3 at 1.
        ++starts[std::size_t(value) + 1];
    }
    for (std::size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<RGB> sorted(box.colors.size());
    for (const RGB& color : box.colors)
        sorted[starts[std::size_t(channel(color, side))]++] = color;
    box.colors = std::move(sorted);
}

std::size_t MedianCutQuantizer::medianIndex(const Box& box, Side side)
{
    std::int64_t total = 0;
    for (const RGB& color : box.colors)
        total += channel(color, side);
    // The median is weighted: it is the first index where the running channel sum reaches half the
    // total. For sorted values 0, 0, 10, 30 the half is 20, so j is 3. An all-zero box gives 0.
    const double half = double(total) * 0.5;
    std::int64_t running = 0;
    for (std::size_t j = 0; j < box.colors.size(); ++j) {
        running += channel(box.colors[j], side);
        if (double(running) >= half)
            return j;
    }
    // An empty box gives 0 here.
    return box.colors.empty() ? 0 : box.colors.size() - 1;
}

RGB MedianCutQuantizer::representativeColor(const Box& box)
{
    std::unordered_map<RGB, int> counts;
    counts.reserve(box.colors.size());
    // A default RGB is returned for an empty box, but representativeColors skips empty boxes.
    RGB best;
    int bestCount = 0;
    for (const RGB& color : box.colors) {
        const int count = ++counts[color];
        // Strictly greater: of colours with the same count, the first to reach it stays.
        if (count > bestCount) {
            best = color;
            bestCount = count;
        }
    }
    return best;
}

std::vector<RGB> MedianCutQuantizer::representativeColors(std::vector<RGB> all)
{
    std::deque<Box> queue;
    queue.push_back(Box{std::move(all)});
    // Each round replaces the front box with two, so after rounds rounds the queue holds rounds +
    // 1 boxes.
    for (int round = 0; round < rounds; ++round) {
        Box box = std::move(queue.front());
        queue.pop_front();
        if (box.colors.size() >= 2) {
            const Side side = longestSide(box);
            sort(box, side);
            // The element at the median index goes to the second box. A cut at 0, as in an
            // all-zero box, leaves the first box empty.
            const auto cut = box.colors.begin() + std::ptrdiff_t(medianIndex(box, side));
            queue.push_back(Box{std::vector<RGB>(box.colors.begin(), cut)});
            queue.push_back(Box{std::vector<RGB>(cut, box.colors.end())});
        } else {
            // A box of fewer than two colours is queued twice to keep the count growing. Its
            // copies later reduce to the same colour and are merged.
            queue.push_back(box);
            queue.push_back(std::move(box));
        }
    }
    std::vector<RGB> result;
    // Empty boxes and repeated colours are skipped, so the result can hold fewer than rounds + 1
    // colours, in queue order.
    for (const Box& box : queue) {
        if (box.colors.empty())
            continue;
        const RGB color = representativeColor(box);
        if (std::find(result.begin(), result.end(), color) == result.end())
            result.push_back(color);
    }
    return result;
}

std::vector<Color> MedianCutQuantizer::colors(const QImage& bitmap)
{
    std::vector<Color> result;
    for (const RGB& color : representativeColors(pixels(bitmap)))
        result.push_back(Color::calibrated(double(color.r) / 255, double(color.g) / 255, double(color.b) / 255, 1));
    return result;
}

void MedianCutQuantizer::quantize(const QImage& bitmap, std::function<void(std::vector<Color>)> completion)
{
    // colors(bitmap) runs in the capture initializer, so the quantizing happens at once on the
    // calling thread. Only the completion waits for the main queue, and a null completion is
    // skipped.
    mainqueue::async([found = colors(bitmap), completion = std::move(completion)] {
        if (completion)
            completion(found);
    });
}

} // namespace solvandra
