/*
 * Draws either a named icon tinted through the environment or a fixed image, depending on whether
 * image_ is null. Both constructors make the view transparent to the mouse, so presses reach the
 * widget underneath. The size hint follows the same choice: the image's size in points, or the
 * icon's natural size.
 */
#include "common/TemplateImageView.h"

#include "common/Icons.h"

#include <QPainter>

namespace solvandra {

TemplateImageView::TemplateImageView(const ViewEnvironment& environment, const QString& name, Tint tint,
                                     QWidget* parent)
    : EnvironmentView(environment, parent), name_(name), tint_(std::move(tint))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TemplateImageView::TemplateImageView(const ViewEnvironment& environment, const QImage& image, QWidget* parent)
    : EnvironmentView(environment, parent), image_(image)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TemplateImageView::setName(const QString& name)
{
    name_ = name;
    updateGeometry();
    update();
}

QColor TemplateImageView::tintColor() const { return tint_ ? tint_(environment()) : QColor(); }

QSize TemplateImageView::sizeHint() const
{
    if (!image_.isNull())
        return (QSizeF(image_.size()) / image_.devicePixelRatio()).toSize();
    return Icons::naturalSize(name_).toSize();
}

void TemplateImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = devicePixelRatioF();
    if (!image_.isNull()) {
        painter.drawImage(QRectF(rect()), image_);
        return;
    }
    const QSizeF natural = Icons::naturalSize(name_);
    // The icon is rendered again on every paint at the current device pixel ratio, so its tint
    // follows theme changes. It is centred at its natural size, not stretched to fill the view.
    const QImage image = Icons::templateImage(name_, tintColor(), scale, natural);
    if (!image.isNull())
        painter.drawImage(QPointF((width() - natural.width()) / 2, (height() - natural.height()) / 2), image);
}

} // namespace solvandra
