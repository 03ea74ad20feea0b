#include "common/TemplateImageView.h"

#include "platform/Bundle.h"

#include <QPainter>
#include <QSvgRenderer>

namespace solvandra {

namespace {

// Bundle images are SVG files; a PNG of the same name serves as well.
QByteArray imageData(const QString& name, bool* isSvg)
{
    QByteArray data = Bundle::main().data(name, QStringLiteral("svg"));
    *isSvg = !data.isEmpty();
    if (data.isEmpty())
        data = Bundle::main().data(name, QStringLiteral("png"));
    return data;
}

} // namespace

TemplateImageView::TemplateImageView(const ViewEnvironment& environment, const QString& name, Tint tint, QWidget* parent)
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

void TemplateImageView::setTint(Tint tint)
{
    tint_ = std::move(tint);
    update();
}

QColor TemplateImageView::tintColor() const { return tint_ ? tint_(environment()) : QColor(); }

QSize TemplateImageView::sizeHint() const
{
    if (!image_.isNull())
        return (QSizeF(image_.size()) / image_.devicePixelRatio()).toSize();
    return naturalSize(name_).toSize();
}

QSizeF TemplateImageView::naturalSize(const QString& name)
{
    bool isSvg = false;
    const QByteArray data = imageData(name, &isSvg);
    if (data.isEmpty())
        return {};
    if (isSvg)
        return QSvgRenderer(data).defaultSize();
    const QImage image = QImage::fromData(data);
    return QSizeF(image.size()) / image.devicePixelRatio();
}

QImage TemplateImageView::templateImage(const QString& name, QColor color, QSizeF size, double scale)
{
    bool isSvg = false;
    const QByteArray data = imageData(name, &isSvg);
    const QSize pixels = (size * scale).toSize();
    if (data.isEmpty() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isSvg) {
            QSvgRenderer renderer(data);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        } else {
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), QImage::fromData(data));
        }
        // A template keeps only the image's shape: its alpha, filled with the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    image.setDevicePixelRatio(scale);
    return image;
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
    const QSizeF natural = naturalSize(name_);
    const QImage image = templateImage(name_, tintColor(), natural, scale);
    if (!image.isNull())
        painter.drawImage(QPointF((width() - natural.width()) / 2, (height() - natural.height()) / 2), image);
}

} // namespace solvandra
