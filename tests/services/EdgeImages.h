#pragma once

// Captured images for the edge detectors' tests: strips and rectangles of known or seeded pixels.
#include "services/EdgeReference.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <random>
#include <vector>

namespace solvandra::test {

// A strip of the given pixels: a row (length x 1) or a column (1 x length).
inline QImage strip(const std::vector<QRgb>& pixels, EdgeAxis axis)
{
    const int length = static_cast<int>(pixels.size());
    QImage image(axis == EdgeAxis::horizontal ? length : 1, axis == EdgeAxis::horizontal ? 1 : length,
                 QImage::Format_RGB32);
    for (int i = 0; i < length; ++i) {
        if (axis == EdgeAxis::horizontal)
            image.setPixel(i, 0, pixels[static_cast<size_t>(i)]);
        else
            image.setPixel(0, i, pixels[static_cast<size_t>(i)]);
    }
    return image;
}

inline QImage uniformStrip(int length, QRgb colour, EdgeAxis axis)
{
    return strip(std::vector<QRgb>(static_cast<size_t>(length), colour), axis);
}

// Runs of random length and colour, each with its own amount of noise, so that every threshold
// finds edges inside and between the runs.
inline std::vector<QRgb> randomPixels(std::mt19937& random, int length)
{
    std::uniform_int_distribution<int> channel(0, 255);
    std::uniform_int_distribution<int> runLength(1, 24);
    std::uniform_int_distribution<int> noiseLevel(0, 10);
    std::vector<QRgb> pixels;
    while (static_cast<int>(pixels.size()) < length) {
        const int r = channel(random), g = channel(random), b = channel(random);
        const int noise = noiseLevel(random);
        std::uniform_int_distribution<int> jitter(-noise, noise);
        for (int n = runLength(random); n > 0 && static_cast<int>(pixels.size()) < length; --n) {
            pixels.push_back(qRgb(std::clamp(r + jitter(random), 0, 255), std::clamp(g + jitter(random), 0, 255),
                                  std::clamp(b + jitter(random), 0, 255)));
        }
    }
    return pixels;
}

// A noisy light background with a few boxes of content, some faint, some touching the sides.
inline QImage randomScene(std::mt19937& random, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uniform_int_distribution<int> backgroundNoise(0, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int n = backgroundNoise(random);
            image.setPixel(x, y, qRgb(236 - n, 238 - n, 240 - n));
        }
    }
    std::uniform_int_distribution<int> boxes(0, 4);
    std::uniform_int_distribution<int> contrast(1, 60);
    QPainter painter(&image);
    for (int i = boxes(random); i > 0; --i) {
        std::uniform_int_distribution<int> xs(-2, width), ys(-2, height);
        const int x0 = xs(random), y0 = ys(random);
        std::uniform_int_distribution<int> ws(1, std::max(1, width / 2)), hs(1, std::max(1, height / 2));
        const int c = contrast(random);
        painter.fillRect(x0, y0, ws(random), hs(random), QColor(236 - c, 238, 240 - c / 2));
    }
    return image;
}

} // namespace solvandra::test
