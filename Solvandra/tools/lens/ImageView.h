#pragma once

#include "services/ColorCubeFilter.h"
#include "services/MagnifiedImage.h"
#include "services/VisionSimulationType.h"

#include <QWidget>

#include <optional>

namespace solvandra {

// The Lens's magnified capture as it is shown: the image at its own size, centred in the view,
// every captured pixel a sharp block (never smoothed, never scaled to fit), seen through the
// colour-vision filter of the chosen type. The capture itself is never changed: the filter is
// applied to a copy of the captured pixels when the image or the type changes, and only then.
// Without an image the view draws nothing.
class ImageView : public QWidget {
public:
    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    void setImage(std::optional<MagnifiedImage> image);
    const std::optional<MagnifiedImage>& image() const { return image_; }

    // The same type again changes nothing; normal vision takes the filter away.
    void setVisionType(VisionSimulationType type);
    VisionSimulationType visionType() const { return visionType_; }
    // The filter in use; none for normal vision.
    const std::optional<ColorCubeFilter>& filter() const { return filter_; }

    // What is drawn: the image with the filter applied, or none.
    const std::optional<MagnifiedImage>& shownImage() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyFilter();

    std::optional<MagnifiedImage> image_;
    std::optional<MagnifiedImage> shown_;
    VisionSimulationType visionType_ = VisionSimulationType::normal;
    std::optional<ColorCubeFilter> filter_;
};

} // namespace solvandra
