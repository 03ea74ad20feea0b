#include "tools/lens/ImageView.h"

#include "base/Diagnostics.h"
#include "services/VisionService.h"

#include <QPainter>

namespace solvandra {

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    // The image covers the view whenever there is one: nothing below needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

ImageView::~ImageView() { printDeinit(typeid(*this)); }

void ImageView::setImage(std::optional<MagnifiedImage> image)
{
    // The same pixels again (a capture of an unchanged screen): nothing to filter or redraw.
    if (image == image_)
        return;
    image_ = std::move(image);
    applyFilter();
    update();
}

void ImageView::setVisionType(VisionSimulationType type)
{
    if (type == visionType_)
        return;
    visionType_ = type;
    filter_ = VisionService::shared().filter(type);
    applyFilter();
    update();
}

void ImageView::applyFilter()
{
    if (!image_ || !filter_) {
        shown_ = image_;
        return;
    }
    // Filtering the captured pixels before they are enlarged gives the same picture as filtering
    // the enlarged image, for a zoom² fraction of the work.
    shown_ = image_->withCaptured(filter_->apply(image_->captured()));
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (!shown_)
        return;
    QPainter painter(this);
    const Size size = shown_->size();
    const QPointF topLeft((width() - size.width) / 2, (height() - size.height) / 2);
    shown_->draw(painter, topLeft);
}

} // namespace solvandra
