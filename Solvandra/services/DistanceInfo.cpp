/*
 * Derives the drawn size and the line and cap rectangles of a distance measurement. It hashes the
 * measurement by its floored pivot, so the hash agrees with the pivot-only equality.
 */
#include "services/DistanceInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace solvandra {

int DistanceInfo::width() const { return std::max(1, left + right + 1); }

int DistanceInfo::height() const { return std::max(1, up + down + 1); }

QString DistanceInfo::sizeText() const { return QString("%1 x %2 px").arg(width()).arg(height()); }

DistanceInfo::LineRects DistanceInfo::lineRects() const
{
    // Both lines run through the middle of the pivot's pixel: a pivot x of 10.7 gives cx = 10.5.
    const double cx = std::floor(pivot.x) + 0.5;
    const double cy = std::floor(pivot.y) + 0.5;
    const double capSize = 2 * capLength + 1;
    LineRects rects;
    rects.horizontal.push_back(Rect(cx - left, cy, width(), 1));
    // The caps that close the vertical line go into the horizontal list, and only when that line
    // is longer than a cap. With capLength 3, capSize is 7, so a height of 8 gets caps and a
    // height of 7 does not.
    if (height() > capSize) {
        rects.horizontal.push_back(Rect(cx - capLength, cy - up, capSize, 1));
        rects.horizontal.push_back(Rect(cx - capLength, cy + down, capSize, 1));
    }
    rects.vertical.push_back(Rect(cx, cy - up, 1, height()));
    // The same rule applies to the horizontal line: its caps are vertical rectangles at its two
    // ends, cx - left and cx + right.
    if (width() > capSize) {
        rects.vertical.push_back(Rect(cx - left, cy - capLength, 1, capSize));
        rects.vertical.push_back(Rect(cx + right, cy - capLength, 1, capSize));
    }
    return rects;
}

} // namespace solvandra

std::size_t std::hash<solvandra::DistanceInfo>::operator()(const solvandra::DistanceInfo& info) const noexcept
{
    // Floors, so that equal pivots (also 0 and -0) hash alike.
    const auto x = static_cast<std::int64_t>(std::floor(info.pivot.x));
    const auto y = static_cast<std::int64_t>(std::floor(info.pivot.y));
    const std::size_t hx = std::hash<std::int64_t>{}(x);
    return hx ^ (std::hash<std::int64_t>{}(y) + 0x9e3779b97f4a7c15ULL + (hx << 6) + (hx >> 2));
}
