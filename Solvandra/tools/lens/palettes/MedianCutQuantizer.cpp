#include "tools/lens/palettes/MedianCutQuantizer.h"

#include "base/MainQueue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

namespace solvandra {

namespace {

using Pixel = MedianCutQuantizer::Pixel;
using Side = MedianCutQuantizer::Side;

int shift(Side side)
{
    switch (side) {
    case Side::red:
        return 16;
    case Side::green:
        return 8;
    case Side::blue:
        return 0;
    }
    return 16;
}

int channel(Pixel pixel, Side side) { return int(pixel.value >> shift(side) & 0xff); }

using Histogram = std::array<std::uint32_t, 256>;

// How often each value of each channel occurs in a run of pixels: the channel ranges, the cut
// and the counting sort all come from it, so a box is read once before it is cut.
struct Histograms {
    Histogram red{}, green{}, blue{};

    explicit Histograms(std::span<const Pixel> pixels)
    {
        for (const Pixel pixel : pixels) {
            ++red[pixel.value >> 16 & 0xff];
            ++green[pixel.value >> 8 & 0xff];
            ++blue[pixel.value & 0xff];
        }
    }
    const Histogram& of(Side side) const { return side == Side::red ? red : side == Side::green ? green : blue; }
};

int range(const Histogram& histogram)
{
    int low = 0, high = 255;
    while (low < 255 && histogram[std::size_t(low)] == 0)
        ++low;
    while (high > 0 && histogram[std::size_t(high)] == 0)
        --high;
    return std::max(0, high - low);
}

Side widest(int red, int green, int blue)
{
    if (blue > red && blue > green)
        return Side::blue;
    if (green > red)
        return Side::green;
    return Side::red;
}

// The cut index of a box of `count` pixels from its histogram on the cut channel: the smallest j
// with 2 × (a[0] + … + a[j]) ≥ total in sorted order, which is the running sum reaching half the
// total (both sides are whole numbers well inside a double's exact range).
std::size_t cutIndex(const Histogram& histogram, std::size_t count)
{
    std::uint64_t total = 0;
    for (std::size_t v = 0; v < 256; ++v)
        total += v * histogram[v];
    std::uint64_t before = 0; // sum of the values before this bucket
    std::size_t index = 0; // sorted position of this bucket's first pixel
    for (std::size_t v = 0; v < 256; ++v) {
        const std::uint64_t n = histogram[v];
        if (n == 0)
            continue;
        // The first t of this bucket's pixels (t ≥ 1) reach it when 2 × (before + t·v) ≥ total.
        const std::uint64_t needed = 2 * before >= total ? 0 : total - 2 * before;
        const std::uint64_t t =
            v == 0 ? (needed == 0 ? 1 : n + 1) : std::max<std::uint64_t>(1, (needed + 2 * v - 1) / (2 * v));
        if (t <= n)
            return index + std::size_t(t - 1);
        before += n * v;
        index += std::size_t(n);
    }
    return count == 0 ? 0 : count - 1;
}

// Stable counting sort of `from` into `to` on one channel.
void countingSort(std::span<const Pixel> from, Pixel* to, const Histogram& histogram, Side side)
{
    std::array<std::size_t, 256> next;
    std::size_t position = 0;
    for (std::size_t v = 0; v < 256; ++v) {
        next[v] = position;
        position += histogram[v];
    }
    const int bits = shift(side);
    for (const Pixel pixel : from)
        to[next[pixel.value >> bits & 0xff]++] = pixel;
}

// Colour counts for one box at a time, without clearing between boxes: a slot belongs to the
// current box only when it carries the box's generation in its top byte. One per thread, kept
// between calls: clearing or mapping fresh tables each time would cost more than the counting.
class ColorCounter {
public:
    static ColorCounter& forThisThread()
    {
        thread_local ColorCounter counter;
        return counter;
    }

    // Starts counting a box of at most `size` pixels.
    void nextBox(std::size_t size)
    {
        std::size_t capacity = std::max<std::size_t>(keys_.size(), 16);
        while (capacity < 2 * size)
            capacity *= 2;
        if (++generation_ == 256 || capacity != keys_.size()) {
            keys_.assign(capacity, 0);
            counts_.assign(capacity, 0);
            generation_ = 1;
        }
        mask_ = capacity - 1;
        bits_ = std::countr_zero(capacity);
    }

    // Adds `count` pixels of a colour and returns its count in this box.
    std::uint32_t add(Pixel pixel, std::uint32_t count)
    {
        const std::uint32_t key = generation_ << 24 | pixel.value;
        std::size_t slot = std::size_t((pixel.value * 0x9E3779B1u) >> (32 - bits_)) & mask_;
        for (;;) {
            if (keys_[slot] == key)
                return counts_[slot] += count;
            if (keys_[slot] >> 24 != generation_) {
                keys_[slot] = key;
                return counts_[slot] = count;
            }
            slot = (slot + 1) & mask_;
        }
    }

private:
    std::vector<std::uint32_t> keys_, counts_;
    std::size_t mask_ = 0;
    int bits_ = 0;
    std::uint32_t generation_ = 255;
};

// The colour whose count first reaches the box's highest count, reading the box in order. A run
// of one colour counts at once: within it the count only grows, so the first to lead stays first.
Pixel representative(std::span<const Pixel> box)
{
    ColorCounter& counter = ColorCounter::forThisThread();
    counter.nextBox(box.size());
    Pixel best;
    std::uint32_t bestCount = 0;
    for (std::size_t i = 0; i < box.size();) {
        std::size_t end = i + 1;
        while (end < box.size() && box[end] == box[i])
            ++end;
        const std::uint32_t count = counter.add(box[i], std::uint32_t(end - i));
        if (count > bestCount) {
            best = box[i];
            bestCount = count;
        }
        i = end;
    }
    return best;
}

} // namespace

std::vector<Pixel> MedianCutQuantizer::pixels(const QImage& bitmap)
{
    const QImage image = bitmap.format() == QImage::Format_ARGB32 || bitmap.format() == QImage::Format_RGB32
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    std::vector<Pixel> result(std::size_t(width) * std::size_t(height));
    // Rows are read in memory order and written to their column-major places.
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        Pixel* out = result.data() + y;
        for (int x = 0; x < width; ++x)
            out[std::size_t(x) * std::size_t(height)].value = line[x] & 0xffffffu;
    }
    return result;
}

MedianCutQuantizer::Side MedianCutQuantizer::longestSide(const Box& box)
{
    const Histograms histograms(box.colors);
    return widest(range(histograms.red), range(histograms.green), range(histograms.blue));
}

void MedianCutQuantizer::sort(Box& box, Side side)
{
    Histogram histogram{};
    for (const Pixel pixel : box.colors)
        ++histogram[std::size_t(channel(pixel, side))];
    std::vector<Pixel> sorted(box.colors.size());
    countingSort(box.colors, sorted.data(), histogram, side);
    box.colors = std::move(sorted);
}

std::size_t MedianCutQuantizer::medianIndex(const Box& box, Side side)
{
    Histogram histogram{};
    for (const Pixel pixel : box.colors)
        ++histogram[std::size_t(channel(pixel, side))];
    return cutIndex(histogram, box.colors.size());
}

RGB MedianCutQuantizer::representativeColor(const Box& box) { return representative(box.colors).rgb(); }

std::vector<RGB> MedianCutQuantizer::representativeColors(std::vector<Pixel> all)
{
    // Two buffers: a box is sorted from the one it lies in into the other, at the same places.
    // A box's children take its places and boxes side by side never overlap, so a sort only
    // overwrites boxes already cut.
    const std::size_t n = all.size();
    thread_local std::vector<Pixel> other;
    if (other.size() < n)
        other.resize(n);
    Pixel* const buffers[2] = {all.data(), other.data()};
    struct Span {
        int buffer = 0;
        std::size_t begin = 0, size = 0;
    };
    std::array<Span, 1 + 2 * rounds> queue;
    std::size_t head = 0, tail = 0;
    queue[tail++] = Span{0, 0, n};
    for (int round = 0; round < rounds; ++round) {
        const Span box = queue[head++];
        if (box.size >= 2) {
            const std::span<const Pixel> pixels(buffers[box.buffer] + box.begin, box.size);
            const Histograms histograms(pixels);
            const Side side = widest(range(histograms.red), range(histograms.green), range(histograms.blue));
            const std::size_t cut = cutIndex(histograms.of(side), box.size);
            const int target = 1 - box.buffer;
            countingSort(pixels, buffers[target] + box.begin, histograms.of(side), side);
            queue[tail++] = Span{target, box.begin, cut};
            queue[tail++] = Span{target, box.begin + cut, box.size - cut};
        } else {
            queue[tail++] = box;
            queue[tail++] = box;
        }
    }

    std::vector<RGB> result;
    std::vector<Pixel> found;
    for (std::size_t i = head; i < tail; ++i) {
        const Span& box = queue[i];
        if (box.size == 0)
            continue;
        const Pixel color = representative({buffers[box.buffer] + box.begin, box.size});
        if (std::find(found.begin(), found.end(), color) == found.end()) {
            found.push_back(color);
            result.push_back(color.rgb());
        }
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
    mainqueue::async([found = colors(bitmap), completion = std::move(completion)] {
        if (completion)
            completion(found);
    });
}

} // namespace solvandra
