/*
 * Lays out the clipboard notice from top to bottom: the tinted icon, a fixed-height preview of the
 * picture and the caption, each centred with 8 points between them. previewSize fixes the
 * preview's frame. SnapshotPreview stretches the picture to that frame and outlines it in the
 * theme's control colour.
 */
#include "common/ImageSnapshotNotification.h"

#include "common/Icons.h"
#include "common/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace solvandra {

namespace {

// The picture scaled into its preview frame, outlined by a one-point line.
class SnapshotPreview : public QWidget {
public:
    SnapshotPreview(const QImage& image, QColor outline, QWidget* parent)
        : QWidget(parent), image_(image), outline_(outline)
    {
        const Size size = ImageSnapshotNotification::previewSize(image.size());
        // Rounds to whole pixels: a 400×300 picture gives 133.33 by 100, so 133 by 100.
        setFixedSize(int(std::lround(size.width)), int(std::lround(size.height)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A null picture still gets its outline.
        if (!image_.isNull())
            painter.drawImage(QRectF(rect()), image_);
        // Flat caps and miter joins keep the rectangle's corners square.
        QPen pen(outline_, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Inset by half the line so the whole outline lies on the preview.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QImage image_;
    QColor outline_;
};

} // namespace

ImageSnapshotNotification::ImageSnapshotNotification(const QString& iconName, const QImage& image, const Theme& theme,
                                                     QWidget* parent)
    : QWidget(parent)
{
    const BaseColorTheme& colors = theme.color().get();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* icon = new QLabel(this);
    // Draws the icon at the device pixel ratio read at construction, so it stays sharp on
    // high-density displays.
    icon->setPixmap(QPixmap::fromImage(Icons::templateImage(iconName, colors.icon, devicePixelRatioF())));
    stack->addWidget(icon, 0, Qt::AlignHCenter);

    stack->addWidget(new SnapshotPreview(image, colors.control, this), 0, Qt::AlignHCenter);

    auto* label = new QLabel(caption(), this);
    label->setAlignment(Qt::AlignHCenter);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    stack->addWidget(label, 0, Qt::AlignHCenter);
}

Size ImageSnapshotNotification::previewSize(QSize imageSize)
{
    // A zero or negative dimension gives a zero-width frame and avoids dividing by zero.
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return {0, previewHeight};
    // The width follows the aspect ratio: 300×600 gives 100×600/300... that is, 100 × 300 / 600 =
    // 50 wide, and 400×300 gives 133.33.
    return {previewHeight * imageSize.width() / imageSize.height(), previewHeight};
}

} // namespace solvandra
