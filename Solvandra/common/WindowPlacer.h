#pragma once

#include "common/WindowPlacement.h"
#include "platform/Screens.h"

#include <optional>
#include <vector>

namespace solvandra {

class FloatingWindow;

// Opens the windows of the application beside each other instead of on top of each other, and
// never moves a window the user already has on screen to make room.
class WindowPlacer {
public:
    // The screen the user works on: the screen of our focused window, else the pointer's, else the
    // primary one; none without screens.
    static std::optional<ScreenInfo> mainScreen();

    // Centres the window on the main screen, then places it there (place).
    static void centre(FloatingWindow& window);

    // Called where a window takes its default place, before it is shown: when the window (with
    // the frames of the panels that will travel with it) would cover a shown window of ours, it
    // goes to the nearest free place on the same screen; the windows shown stay where they are.
    // A window kept at a place the user chose is not given to this, and stays where it is.
    //
    // Counted as shown: our visible floating windows, each with its visible child panels, except
    // tooltips and notices (they come and go) and the overlays that cover a whole screen (no
    // window could avoid them, and they let the clicks through).
    //
    // A window placed here is kept on the screens when a screen goes: moved onto one that is left,
    // clear of the windows already there.
    static void place(FloatingWindow& window, const std::vector<Rect>& panels = {});

    // The offset that takes a footprint (in screen points) clear of the windows shown, on the
    // screen holding most of it; none when it covers none of them.
    static Point freePlaceOffset(const std::vector<Rect>& footprint);

    // The area a frame is placed on: the screen holding most of it, or the primary screen when it
    // lies on none; none without screens.
    static std::optional<Rect> areaOf(const Rect& frame);
};

} // namespace solvandra
