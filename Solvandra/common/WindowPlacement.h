#pragma once

#include "base/Geometry.h"

#include <optional>
#include <vector>

namespace solvandra {

// Where a window goes so that it opens beside the windows already shown rather than on top of
// them: the geometry alone, in screen points (y up), without any window.
//
// A footprint is the list of rectangles a window covers: the window itself and the panels that
// travel with it. Places are given as offsets from where the footprint lies now.
class WindowPlacement {
public:
    // The space left between two windows put apart.
    static constexpr double defaultGap = 8;

    // The place of a new footprint on area, as an offset, among the footprints of the windows shown:
    // - where it lies now, when it covers none of them;
    // - else the nearest place on area where it lies at least `gap` away from all of them;
    // - else the place on area where it covers the least of them.
    // The windows shown never move: they are where the user has them.
    static Point place(const std::vector<Rect>& footprint, const Rect& area,
                       const std::vector<std::vector<Rect>>& shown, double gap = defaultGap);

    // The nearest offset that puts the whole footprint on area at least `gap` away from every
    // obstacle; none when there is no such place.
    static std::optional<Point> nearestFreeOffset(const std::vector<Rect>& footprint, const Rect& area,
                                                  const std::vector<Rect>& obstacles, double gap = defaultGap);

    // The offset on area at which the footprint covers the least of the obstacles (by area), the
    // nearest among equals.
    static Point leastOverlapOffset(const std::vector<Rect>& footprint, const Rect& area,
                                    const std::vector<Rect>& obstacles);

    // Whether two footprints cover a common area (touching edges do not).
    static bool overlaps(const std::vector<Rect>& a, const std::vector<Rect>& b);
};

} // namespace solvandra
