#include "services/ColorTexts.h"

#include "services/HTMLColors.h"
#include "services/RGB.h"

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// Truncation toward zero of a component product. Products that went through floating-point
// arithmetic (a conversion, a division) may land a rounding error off a whole number (0.29 × 100
// is 28.999999999999996, a hue of 210 comes out as 209.99999999999997), which plain truncation
// would turn into the number below. The guard is far smaller than any real fraction of an 8-bit
// colour, so real fractions such as 0.999 × 255 still truncate down.
long long whole(double value) { return static_cast<long long>(std::trunc(value + std::copysign(1e-9, value))); }

struct HSB {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};

HSB hsb(double r, double g, double b)
{
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    HSB result;
    result.brightness = mx;
    result.saturation = mx > 0 ? delta / mx : 0;
    if (delta > 0) {
        double sector = 0;
        if (mx == r)
            sector = (g - b) / delta;
        else if (mx == g)
            sector = 2 + (b - r) / delta;
        else
            sector = 4 + (r - g) / delta;
        result.hue = sector / 6;
        if (result.hue < 0)
            result.hue += 1;
    }
    return result;
}

} // namespace

QString hexString(const Color& color)
{
    return QString::asprintf("%02llX%02llX%02llX", whole(color.redComponent() * 255),
                             whole(color.greenComponent() * 255), whole(color.blueComponent() * 255));
}

QString rgbString(const Color& color)
{
    return QString("rgb(%1, %2, %3)")
        .arg(whole(color.redComponent() * 255))
        .arg(whole(color.greenComponent() * 255))
        .arg(whole(color.blueComponent() * 255));
}

QString rgbPercentString(const Color& color)
{
    return QString("rgb(%1%, %2%, %3%)")
        .arg(whole(color.redComponent() * 100))
        .arg(whole(color.greenComponent() * 100))
        .arg(whole(color.blueComponent() * 100));
}

QString hslString(const Color& color)
{
    const HSB c = hsb(color.redComponent(), color.greenComponent(), color.blueComponent());
    const long long hue = whole(c.hue * 360) % 360;
    const double lightness = c.brightness * (1 - c.saturation / 2);
    const double saturation =
        lightness != 0 && lightness != 1 ? (c.brightness - lightness) / std::min(lightness, 1 - lightness) : 0;
    return QString("hsl(%1, %2%, %3%)").arg(hue).arg(whole(saturation * 100)).arg(whole(lightness * 100));
}

QString yCbCrString(const Color& color)
{
    const double r = color.redComponent();
    const double g = color.greenComponent();
    const double b = color.blueComponent();
    const double y = 65.481 * r + 128.553 * g + 24.966 * b + 16;
    const double cb = -37.797 * r - 74.203 * g + 112 * b + 128;
    const double cr = 112 * r - 93.786 * g - 18.214 * b + 128;
    return QString("Y: %1, Cb: %2, Cr: %3").arg(whole(y)).arg(whole(cb)).arg(whole(cr));
}

QString htmlColorName(const Color& color)
{
    const auto rgb = RGB::fromHexString("#" + hexString(color));
    return rgb ? HTMLColors::nearestName(*rgb) : QString();
}

std::optional<Color> colorFromHexString(const QString& text)
{
    const auto rgb = RGB::fromHexString(text);
    if (!rgb)
        return std::nullopt;
    return Color::calibrated(rgb->r / 255.0, rgb->g / 255.0, rgb->b / 255.0);
}

} // namespace solvandra
