#pragma once

#include "base/Geometry.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace solvandra {

// One display as the application sees it.
struct ScreenInfo {
    Rect frame; // the full frame, in y-up screen points
    double backingScaleFactor = 1; // device pixels per point
    double pointsPerInch = 72; // physical resolution over the backing scale; 72 when unknown
    QString name;
    bool operator==(const ScreenInfo&) const = default;
};

// The screen list, primary first, read afresh on every call.
class Screens {
public:
    static std::vector<ScreenInfo> list();

    // The largest window a user can plausibly have made on these screens: twice the extent of all
    // screens together in each direction (presets and keyboard resizing may overshoot a screen).
    // A stored size beyond it comes from a damaged settings file, and a window that large takes
    // gigabytes of memory. Without screens, the largest side the window system takes.
    static Size largestWindowSize();

    // Replaces the real list (tests); nothing restores the real one.
    static void useList(std::optional<std::vector<ScreenInfo>> screens);

    // Points per inch from a physical resolution and a device pixel ratio; 72 when either is unusable.
    static double pointsPerInch(double physicalDotsPerInch, double devicePixelRatio);
};

} // namespace solvandra
