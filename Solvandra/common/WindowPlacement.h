#pragma once

#include "platform/Geometry.h"

#include <cstddef>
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

    // A window on screen: what it covers, the area it must stay in (its screen), and whether it
    // may be moved out of the way (its place was chosen for it, not kept from the user).
    struct Shown {
        std::vector<Rect> footprint;
        Rect area;
        bool movable = false;
    };

    // A shown window moved out of the way: its index in the shown list and its offset.
    struct Move {
        std::size_t index = 0;
        Point offset;
        bool operator==(const Move&) const = default;
    };

    struct Result {
        Point offset;            // for the new window and its panels
        std::vector<Move> moves; // for the shown windows it would otherwise cover
        bool operator==(const Result&) const = default;
    };

    // The place of a new footprint on area, among the shown windows:
    // - where it lies now, when it covers none of them;
    // - else the nearest place on area where it lies at least `gap` away from all of them;
    // - else the nearest place where it covers only movable windows that each find such a free
    //   place of their own on their area (they move there);
    // - else the place on area where it covers the least of them.
    static Result place(const std::vector<Rect>& footprint, const Rect& area, const std::vector<Shown>& shown,
                        double gap = defaultGap);

    // The nearest offset that puts the whole footprint on area at least `gap` away from every
    // obstacle; none when there is no such place.
    static std::optional<Point> nearestFreeOffset(const std::vector<Rect>& footprint, const Rect& area,
                                                  const std::vector<Rect>& obstacles, double gap = defaultGap);

    // Up to `limit` such offsets, nearest first.
    static std::vector<Point> freeOffsets(const std::vector<Rect>& footprint, const Rect& area,
                                          const std::vector<Rect>& obstacles, double gap, std::size_t limit);

    // The offset on area at which the footprint covers the least of the obstacles (by area), the
    // nearest among equals.
    static Point leastOverlapOffset(const std::vector<Rect>& footprint, const Rect& area,
                                    const std::vector<Rect>& obstacles);

    // Whether two footprints cover a common area (touching edges do not).
    static bool overlaps(const std::vector<Rect>& a, const std::vector<Rect>& b);
};

} // namespace solvandra
