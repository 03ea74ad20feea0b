/*
 * Maps each crosshair mode to the display title that the store's mode-change notice shows.
 */
#include "tools/crosshair/CrosshairMode.h"

namespace solvandra {

QString title(CrosshairMode mode)
{
    switch (mode) {
    case CrosshairMode::crosshair:
        return "Crosshair";
    case CrosshairMode::distance:
        return "Distance";
    case CrosshairMode::boundingBox:
        return "Bounding Box";
    }
    return {};
}

} // namespace solvandra
