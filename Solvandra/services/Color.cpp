/*
 * Maps a chosen reading space to the space tag that colours read in it carry.
 */
#include "services/Color.h"

namespace solvandra {

Color::Space colorSpace(ColorSpaceType type)
{
    switch (type) {
    case ColorSpaceType::native:
        return Color::Space::display;
    case ColorSpaceType::srgb:
        return Color::Space::sRGB;
    case ColorSpaceType::adobe:
        return Color::Space::adobeRGB1998;
    case ColorSpaceType::generic:
        return Color::Space::genericLinear;
    }
    // Only for values outside the enumeration: the display's space.
    return Color::Space::display;
}

} // namespace solvandra
