#pragma once

#include "common/WindowPlacement.h"

#include <vector>

namespace solvandra {

class FloatingWindow;

// Opens the windows of the application beside each other instead of on top of each other.
class WindowPlacer {
public:
    // Called where a window takes its default place, before it is shown: when the window (with
    // the frames of the panels that will travel with it) would cover a shown window of ours, it
    // goes to the nearest free place on the same screen, or a window placed here before moves
    // out of its way (WindowPlacement::place). The window is noted as placed here, so a window
    // opened later may move it in turn. A window kept at a place the user chose is not given
    // to this, and stays where it is.
    //
    // Counted as shown: our visible floating windows, each with its visible child panels, except
    // tooltips and notices (they come and go) and the overlays that cover a whole screen (no
    // window could avoid them, and they let the clicks through).
    static void place(FloatingWindow& window, const std::vector<Rect>& panels = {});

    // The area a frame is placed on: the screen holding most of it, or the primary screen when it
    // lies on none; none without screens.
    static std::optional<Rect> areaOf(const Rect& frame);
};

} // namespace solvandra
