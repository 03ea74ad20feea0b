#pragma once

#include "base/Geometry.h"

#include <QImage>
#include <QRectF>

#include <cstdint>

class QPainter;

namespace solvandra {

// A capture shown magnified: the captured pixels are kept once and enlarged each time the image
// is drawn, every captured pixel as a sharp zoom x zoom block, never smoothed.
class MagnifiedImage {
public:
    MagnifiedImage(QImage captured, std::int64_t zoom, double screenScale, Point pixelOffset);

    // The captured pixels, one per captured point (or more on a scaled screen).
    const QImage& captured() const { return captured_; }
    // Captured columns and rows, in points.
    Size capturedSize() const;
    // The image's size in points: the captured size times the zoom.
    Size size() const;
    std::int64_t zoom() const { return zoom_; }
    double screenScale() const { return screenScale_; }
    Point pixelOffset() const { return pixelOffset_; }
    // The same magnification of other pixels (a filtered copy of these).
    MagnifiedImage withCaptured(QImage captured) const
    {
        return {std::move(captured), zoom_, screenScale_, pixelOffset_};
    }

    // Where the captured pixels land inside the image's own (y-down) rect, with the screen
    // scale's enlargement and the pixel offset applied.
    QRectF destinationRect() const;

    // Draws the image with its top-left corner at topLeft; its unknown pixels (nothing readable
    // lay there) as the unknown pattern.
    void draw(QPainter& painter, QPointF topLeft = {}) const;

    // The image as a bitmap of size() points at the given device pixel ratio; its unknown pixels
    // stay transparent.
    QImage render(double devicePixelRatio = 1) const;

    // The same capture at the same magnification: copies of one image. Two captures are never
    // compared pixel by pixel (a whole frame at 15 a second); they are taken only when the screen
    // below changed, so a new capture is a new image.
    bool operator==(const MagnifiedImage& other) const
    {
        return zoom_ == other.zoom_ && screenScale_ == other.screenScale_ && pixelOffset_ == other.pixelOffset_
            && captured_.devicePixelRatio() == other.captured_.devicePixelRatio()
            && captured_.cacheKey() == other.captured_.cacheKey();
    }

private:
    void drawPixels(QPainter& painter, QPointF topLeft, bool showUnknown) const;

    QImage captured_;
    std::int64_t zoom_;
    double screenScale_;
    Point pixelOffset_;
};

} // namespace solvandra
