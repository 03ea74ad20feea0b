#pragma once

#include "services/ColorSpaceType.h"

#include <QColor>

#include <tuple>

namespace solvandra {

// A colour with the colour space its components are in. Two colours are the same colour only
// when both the space and every component are equal: a colour picked in Adobe RGB and the same
// digits read back from a hex text are different colours.
class Color {
public:
    enum class Space {
        calibrated, // made from numbers or a hex text, with no particular device in mind
        display, // as captured, in the display's own space (ColorSpaceType::native)
        sRGB,
        adobeRGB1998,
        genericLinear,
    };

    Color() = default; // opaque black, calibrated
    Color(Space space, double red, double green, double blue, double alpha = 1)
        : space_(space), red_(red), green_(green), blue_(blue), alpha_(alpha)
    {
    }
    static Color calibrated(double red, double green, double blue, double alpha = 1)
    {
        return {Space::calibrated, red, green, blue, alpha};
    }
    static Color sRGB(double red, double green, double blue, double alpha = 1)
    {
        return {Space::sRGB, red, green, blue, alpha};
    }

    Space space() const { return space_; }
    double redComponent() const { return red_; }
    double greenComponent() const { return green_; }
    double blueComponent() const { return blue_; }
    double alphaComponent() const { return alpha_; }

    // The components as they stand, for painting; nothing is converted.
    QColor qColor() const { return QColor::fromRgbF(float(red_), float(green_), float(blue_), float(alpha_)); }

    bool operator==(const Color&) const = default;

private:
    Space space_ = Space::calibrated;
    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 1;
};

// An order of colours for sorted lookups among many (by space, then component by component); it
// says nothing about how colours look.
struct ColorOrder {
    bool operator()(const Color& a, const Color& b) const
    {
        return std::tuple(a.space(), a.redComponent(), a.greenComponent(), a.blueComponent(), a.alphaComponent())
            < std::tuple(b.space(), b.redComponent(), b.greenComponent(), b.blueComponent(), b.alphaComponent());
    }
};

// The space a colour read in a ColorSpaceType is in.
Color::Space colorSpace(ColorSpaceType type);

} // namespace solvandra
