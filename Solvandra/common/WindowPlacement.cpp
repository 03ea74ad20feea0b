#include "common/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace solvandra {

namespace {

// Below this, an overlap is rounding, not a covered area.
constexpr double epsilon = 1e-6;

struct Span {
    double min;
    double max;
};

struct Range {
    double lo;
    double hi;
};

Rect bounds(const std::vector<Rect>& rects)
{
    double minX = rects.front().minX(), minY = rects.front().minY();
    double maxX = rects.front().maxX(), maxY = rects.front().maxY();
    for (const Rect& r : rects) {
        minX = std::min(minX, r.minX());
        minY = std::min(minY, r.minY());
        maxX = std::max(maxX, r.maxX());
        maxY = std::max(maxY, r.maxY());
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The offsets along one axis that keep the footprint's bounds on the area. A footprint larger
// than the area keeps one edge on it: the left one across, the top one (the larger y) up and down.
Range allowed(Span footprint, Span area, bool keepMaxEdge)
{
    const double lo = area.min - footprint.min;
    const double hi = area.max - footprint.max;
    if (lo <= hi)
        return {lo, hi};
    const double pinned = keepMaxEdge ? hi : lo;
    return {pinned, pinned};
}

// The offsets along one axis at which a footprint edge meets an obstacle edge (at `gap`, and
// when touching is asked for, also edge on edge), with no offset and the ends of the range: the
// nearest free place and the place of least overlap lie on such offsets in both axes.
std::vector<double> candidates(Range range, const std::vector<Span>& footprint, const std::vector<Span>& obstacles,
                               double gap, bool touching)
{
    std::vector<double> values{0, range.lo, range.hi};
    for (const Span& f : footprint) {
        for (const Span& o : obstacles) {
            values.push_back(o.min - gap - f.max);
            values.push_back(o.max + gap - f.min);
            if (touching) {
                values.push_back(o.min - f.max);
                values.push_back(o.max - f.min);
            }
        }
    }
    std::erase_if(values, [&](double v) { return v < range.lo - epsilon || v > range.hi + epsilon; });
    std::sort(values.begin(), values.end());
    values.erase(
        std::unique(values.begin(), values.end(), [](double a, double b) { return std::abs(a - b) < epsilon; }),
        values.end());
    return values;
}

std::vector<Span> spansX(const std::vector<Rect>& rects)
{
    std::vector<Span> spans;
    for (const Rect& r : rects)
        spans.push_back({r.minX(), r.maxX()});
    return spans;
}

std::vector<Span> spansY(const std::vector<Rect>& rects)
{
    std::vector<Span> spans;
    for (const Rect& r : rects)
        spans.push_back({r.minY(), r.maxY()});
    return spans;
}

double overlapLength(double aMin, double aMax, double bMin, double bMax)
{
    return std::min(aMax, bMax) - std::max(aMin, bMin);
}

bool isFree(const std::vector<Rect>& footprint, Point d, const std::vector<Rect>& obstacles, double gap)
{
    for (const Rect& f : footprint) {
        for (const Rect& o : obstacles) {
            if (overlapLength(f.minX() + d.x, f.maxX() + d.x, o.minX() - gap, o.maxX() + gap) > epsilon
                && overlapLength(f.minY() + d.y, f.maxY() + d.y, o.minY() - gap, o.maxY() + gap) > epsilon)
                return false;
        }
    }
    return true;
}

double coveredArea(const std::vector<Rect>& footprint, Point d, const std::vector<Rect>& obstacles)
{
    double total = 0;
    for (const Rect& f : footprint) {
        for (const Rect& o : obstacles) {
            const double w = overlapLength(f.minX() + d.x, f.maxX() + d.x, o.minX(), o.maxX());
            const double h = overlapLength(f.minY() + d.y, f.maxY() + d.y, o.minY(), o.maxY());
            if (w > epsilon && h > epsilon)
                total += w * h;
        }
    }
    return total;
}

double distanceSquared(Point d) { return d.x * d.x + d.y * d.y; }

// Nearest first; equals in a fixed order, so the same windows always end in the same places.
bool nearer(Point a, Point b)
{
    return std::make_tuple(distanceSquared(a), a.x, a.y) < std::make_tuple(distanceSquared(b), b.x, b.y);
}

// Every candidate offset on the area, nearest first.
std::vector<Point> offsetsOnArea(const std::vector<Rect>& footprint, const Rect& area,
                                 const std::vector<Rect>& obstacles, double gap, bool touching)
{
    const Rect box = bounds(footprint);
    const Range rangeX = allowed({box.minX(), box.maxX()}, {area.minX(), area.maxX()}, false);
    const Range rangeY = allowed({box.minY(), box.maxY()}, {area.minY(), area.maxY()}, true);
    const auto xs = candidates(rangeX, spansX(footprint), spansX(obstacles), gap, touching);
    const auto ys = candidates(rangeY, spansY(footprint), spansY(obstacles), gap, touching);
    std::vector<Point> offsets;
    offsets.reserve(xs.size() * ys.size());
    for (double x : xs) {
        for (double y : ys)
            offsets.push_back({x, y});
    }
    std::sort(offsets.begin(), offsets.end(), nearer);
    return offsets;
}

bool usable(const std::vector<Rect>& footprint, const Rect& area)
{
    return !footprint.empty() && !area.isEmpty() && std::isfinite(area.width()) && std::isfinite(area.height());
}

} // namespace

bool WindowPlacement::overlaps(const std::vector<Rect>& a, const std::vector<Rect>& b)
{
    for (const Rect& r : a) {
        for (const Rect& o : b) {
            if (overlapLength(r.minX(), r.maxX(), o.minX(), o.maxX()) > epsilon
                && overlapLength(r.minY(), r.maxY(), o.minY(), o.maxY()) > epsilon)
                return true;
        }
    }
    return false;
}

std::optional<Point> WindowPlacement::nearestFreeOffset(const std::vector<Rect>& footprint, const Rect& area,
                                                        const std::vector<Rect>& obstacles, double gap)
{
    if (!usable(footprint, area))
        return std::nullopt;
    for (Point d : offsetsOnArea(footprint, area, obstacles, gap, false)) {
        if (isFree(footprint, d, obstacles, gap))
            return d;
    }
    return std::nullopt;
}

Point WindowPlacement::leastOverlapOffset(const std::vector<Rect>& footprint, const Rect& area,
                                          const std::vector<Rect>& obstacles)
{
    if (!usable(footprint, area))
        return {};
    Point best;
    double bestArea = std::numeric_limits<double>::infinity();
    // Nearest first, so the first of equal overlaps is kept.
    for (Point d : offsetsOnArea(footprint, area, obstacles, 0, true)) {
        const double covered = coveredArea(footprint, d, obstacles);
        if (covered < bestArea - epsilon) {
            bestArea = covered;
            best = d;
        }
    }
    return best;
}

Point WindowPlacement::place(const std::vector<Rect>& footprint, const Rect& area,
                             const std::vector<std::vector<Rect>>& shown, double gap)
{
    if (!usable(footprint, area))
        return {};
    std::vector<Rect> all;
    for (const auto& window : shown)
        all.insert(all.end(), window.begin(), window.end());
    if (!overlaps(footprint, all))
        return {};
    if (const auto offset = nearestFreeOffset(footprint, area, all, gap))
        return *offset;
    return leastOverlapOffset(footprint, area, all);
}

} // namespace solvandra
