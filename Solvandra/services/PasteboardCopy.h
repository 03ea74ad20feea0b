#pragma once

#include "base/Geometry.h"

#include <QImage>
#include <QString>

#include <optional>

namespace solvandra {

// Puts a text on the general pasteboard, replacing everything it held.
void copyStringToPasteboard(const QString& text);

// Puts an image on the general pasteboard as PNG ("image/png") only, replacing everything it
// held. An image that cannot be encoded leaves the pasteboard as it was.
void copyImageToPasteboard(const QImage& image);

// The image redrawn into a new ARGB32 bitmap of the whole parts of the given pixel size; none
// when no such bitmap can be made (a size below one pixel, not finite, or too large). Safe on
// any thread.
std::optional<QImage> copyResizedImage(const QImage& image, Size size);

} // namespace solvandra
