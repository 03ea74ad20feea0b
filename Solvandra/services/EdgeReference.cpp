/*
 * Measures colour runs and content insets on the CPU, comparing pixels of an opaque 32-bit copy
 * against a reference colour. runLengths walks out from a pivot along one strip until a pixel
 * differs by more than the threshold. insets compares every row or column with pixel (0, 0).
 */
#include "services/EdgeReference.h"

#include <algorithm>
#include <cstdlib>

namespace solvandra {

namespace {

// Pixel access along one axis of an opaque 32-bit copy of the image.
class Pixels {
public:
    // Converting to RGB32 gives one opaque QRgb per pixel, so at() can read a scan line as an
    // array of QRgb whatever the source format was.
    explicit Pixels(const QImage& image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QRgb at(int x, int y) const { return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]; }

private:
    QImage image_;
};

} // namespace

int EdgeReference::difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

std::optional<RunLengths> EdgeReference::runLengths(const QImage& strip, EdgeAxis axis, std::uint32_t offset,
                                                    std::uint32_t threshold)
{
    if (strip.isNull())
        return std::nullopt;
    const Pixels pixels(strip);
    const bool horizontal = axis == EdgeAxis::horizontal;
    const std::int64_t length = horizontal ? pixels.width() : pixels.height();
    // An offset equal to the length is already outside the strip. The comparison is done in 64
    // bits, so a large unsigned offset cannot wrap.
    if (offset >= length)
        return std::nullopt;
    auto pixel = [&](std::int64_t i) {
        return horizontal ? pixels.at(static_cast<int>(i), 0) : pixels.at(0, static_cast<int>(i));
    };
    const QRgb pivot = pixel(offset);
    auto alike = [&](std::int64_t i) { return difference(pixel(i), pivot) <= static_cast<std::int64_t>(threshold); };

    std::int64_t first = offset;
    while (first > 0 && alike(first - 1))
        --first;
    std::int64_t last = offset;
    while (last + 1 < length && alike(last + 1))
        ++last;
    // For example, if pixels 3 to 7 match a pivot at 5, then first is 3 and last is 7, giving
    // before 2 and after 2.
    return RunLengths{static_cast<int>(offset - first), static_cast<int>(last - offset)};
}

std::vector<LineInsets> EdgeReference::insets(const QImage& image, EdgeAxis axis, std::uint32_t threshold)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {};
    const Pixels pixels(image);
    const QRgb reference = pixels.at(0, 0);
    const bool rows = axis == EdgeAxis::horizontal;
    const int lines = rows ? pixels.height() : pixels.width();
    const int length = rows ? pixels.width() : pixels.height();

    std::vector<LineInsets> result;
    result.reserve(static_cast<size_t>(lines));
    for (int line = 0; line < lines; ++line) {
        // Positions along the line that hold content (a colour unlike the reference).
        auto isContent = [&](int i) {
            const QRgb p = rows ? pixels.at(i, line) : pixels.at(line, i);
            return difference(p, reference) > static_cast<std::int64_t>(threshold);
        };
        int firstContent = -1;
        for (int i = 0; i < length && firstContent < 0; ++i) {
            if (isContent(i))
                firstContent = i;
        }
        if (firstContent < 0) {
            // A line with no content reports length - 1 at both ends: a line of 10 gives {9, 9}.
            result.push_back({length - 1, length - 1});
            continue;
        }
        int lastContent = length - 1;
        // This loop ends at or before firstContent, because that position is already known to be
        // content.
        while (!isContent(lastContent))
            --lastContent;
        // Insets are counts minus one. Content at position 0 gives a leading value of -1. In a
        // line of 10 with the last content at 6, trailing is 10 - 2 - 6 = 2, one less than the
        // three reference pixels after it.
        result.push_back({firstContent - 1, length - 2 - lastContent});
    }
    return result;
}

} // namespace solvandra
