#pragma once

#include "base/Geometry.h"

#include <cstddef>
#include <functional>

namespace solvandra {

// A rectangle the user drags out on screen: the Crosshair's bounding-box drag and the Lens's
// automatic palette keep one. Points are view points (origin top left, y down).
struct SelectionHandler {
    enum class Mode {
        none, // no drag under way
        select, // the drag resizes the rectangle
        move, // the drag moves the rectangle
    };

    Point from; // the anchor corner: where the drag started, carried along while moving
    Point to; // the corner under the pointer
    Mode mode = Mode::none;

    // One step of a drag that started at start and is now at current: the first step anchors the
    // selection at start and selects; selecting moves the pointer's corner; moving shifts both
    // corners by the pointer's movement, so the rectangle keeps its size.
    void update(Point start, Point current);

    // The union of the 1 x 1 cells at from and at to: both corner cells lie inside.
    Rect selectedRect() const;

    bool operator==(const SelectionHandler&) const = default;
};

} // namespace solvandra

template <> struct std::hash<solvandra::SelectionHandler> {
    std::size_t operator()(const solvandra::SelectionHandler& selection) const noexcept;
};
