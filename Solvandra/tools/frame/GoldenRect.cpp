/*
 * Measures one step. The longer side sets the orientation, and the radius is that side times
 * goldenSection. The start corner's left/right or top/bottom half picks the heavy side.
 */
#include "tools/frame/GoldenRect.h"

namespace solvandra {

GoldenRect::GoldenRect(const Rect& rect, CornerType start) : frame(rect), corner(start)
{
    // A square counts as horizontal.
    isHorizontal = rect.width() >= rect.height();
    radius = (isHorizontal ? rect.width() : rect.height()) * goldenSection;
    const bool left = start == CornerType::topLeft || start == CornerType::bottomLeft;
    const bool top = start == CornerType::topLeft || start == CornerType::topRight;
    if (isHorizontal)
        heavySide = left ? HeavySide::left : HeavySide::right;
    else
        heavySide = top ? HeavySide::top : HeavySide::bottom;
}

} // namespace solvandra
