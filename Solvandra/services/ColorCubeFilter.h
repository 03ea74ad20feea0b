#pragma once

#include <QImage>

#include <memory>
#include <vector>

namespace solvandra {

// A colour cube: dimension³ entries of four floats (red, green, blue, alpha), red varying
// fastest and blue slowest; the entry (ri, gi, bi) is the colour that (ri, gi, bi) / (dimension − 1)
// maps to.
struct ColorCube {
    int dimension = 0;
    std::vector<float> entries;
};

// Maps every pixel of an image through a colour cube by trilinear interpolation between the
// eight entries around the pixel's colour. Alpha is kept; colours are taken unpremultiplied.
class ColorCubeFilter {
public:
    explicit ColorCubeFilter(std::shared_ptr<const ColorCube> cube) : cube_(std::move(cube)) {}

    const ColorCube& cube() const { return *cube_; }

    // The filtered image: an opaque (RGB32) image stays RGB32, anything else comes back as
    // ARGB32. A null image, or a cube that is not a whole cube, gives the image unchanged.
    QImage apply(const QImage& image) const;

private:
    std::shared_ptr<const ColorCube> cube_;
};

} // namespace solvandra
