/*
 * Provides the shared pieces for bar controls: fonts, a label colour chosen from the fill, layout
 * helpers, and content views for text, images and colour swatches. Each content view reads its
 * value through a callback at every paint. Controls call paintControl() from their paint events,
 * which pushes the label colour onto the content's palette; the content views then draw with that
 * palette colour. All content views ignore the mouse, so input reaches the control around them.
 * TouchBarGroup puts several controls side by side on one rounded fill.
 */
#include "touchbar/TouchBarContent.h"

#include "common/Icons.h"
#include "common/Theme.h"
#include "services/UnknownColor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>

#include <algorithm>
#include <cmath>

namespace solvandra::touchbar {

QFont font(double size)
{
    QFont font = QApplication::font();
    // The size is rounded to whole pixels, halves away from zero: 9.5 becomes 10.
    font.setPixelSize(int(std::lround(size)));
    return font;
}

QColor labelColor(const QColor& fill, const QColor& bare)
{
    // Below 0.35 alpha the fill hardly shows, so the label takes the colour meant for the bare
    // bar.
    if (fill.alphaF() < 0.35)
        return bare;
    // A weighted sum of the channels: white gives 1.0 and a black label, while a mid grey of 0.5
    // gives a white label.
    const double luminance = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

void setLabelColor(QWidget* content, const QColor& color)
{
    if (!content)
        return;
    // This runs from paint events, so skipping an unchanged colour keeps each paint from resetting
    // the palette and asking for another repaint.
    QPalette palette = content->palette();
    // Set on the content itself, so it keeps the colour whatever its parent's palette becomes.
    if (palette.color(QPalette::ButtonText) == color && content->testAttribute(Qt::WA_SetPalette))
        return;
    palette.setColor(QPalette::ButtonText, color);
    content->setPalette(palette);
    content->update();
}

QColor labelColor(const QWidget* view) { return view->palette().color(QPalette::ButtonText); }

QWidget* row(const std::vector<QWidget*>& children, int spacing, int padding)
{
    auto* widget = new QWidget;
    // The row ignores the mouse, so it never takes a press from the control that holds it.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(padding, 0, padding, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignVCenter);
    return widget;
}

void addFlexibleSpace(QBoxLayout* layout, int minimum)
{
    // The spacer expands horizontally and stays minimal vertically, so it only takes width.
    layout->addSpacerItem(new QSpacerItem(minimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

QSize controlSize(const QWidget* content, int minimumWidth)
{
    // With no content, the width is just the minimum.
    const QSize inner = content ? content->sizeHint() : QSize();
    return {std::max(minimumWidth, inner.width()), height};
}

void paintControl(QWidget& control, QWidget* content, const QColor& fill, const QColor& bareLabel, bool enabled)
{
    QColor label = labelColor(fill, bareLabel);
    if (!enabled)
        label.setAlphaF(0.4);
    setLabelColor(content, label);
    QPainter painter(&control);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(control.rect()), Theme::cornerRadius, Theme::cornerRadius);
}

void refreshTree(QWidget* root)
{
    if (!root)
        return;
    root->updateGeometry();
    root->update();
    // findChildren searches recursively by default, so every descendant is reached, not only the
    // direct children.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        child->updateGeometry();
        child->update();
    }
}

Text::Text(std::function<QString()> text, int padding, double size, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), padding_(padding), size_(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Text::Text(const QString& text, int padding, double size, QWidget* parent)
    : Text([text] { return text; }, padding, size, parent)
{
}

QSize Text::sizeHint() const
{
    // With a text advance of 40 and a padding of 4, the width is 40 + 8 + 1 = 49.
    const QFontMetrics metrics(touchbar::font(size_));
    // Ideal size: the whole text, never cut.
    return {metrics.horizontalAdvance(text()) + 2 * padding_ + 1, metrics.height()};
}

void Text::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(touchbar::font(size_));
    painter.setPen(labelColor(this));
    // Padding is taken from both sides before the text is centred in what remains.
    painter.drawText(QRectF(rect()).adjusted(padding_, 0, -padding_, 0), Qt::AlignCenter, text());
}

Image::Image(std::function<QString()> name, QSizeF size, int padding, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), padding_(padding)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Image::Image(const QString& name, QSizeF size, int padding, QWidget* parent)
    : Image(std::function<QString()>([name] { return name; }), size, padding, parent)
{
}

Image::Image(Picture picture, QSizeF size, int padding, bool tinted, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), tinted_(tinted), size_(size), padding_(padding)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSizeF Image::imageSize() const
{
    // A non-empty given size wins. Otherwise a named icon takes its natural size, and a picture
    // without a size ends up with an empty one.
    if (!size_.isEmpty())
        return size_;
    return name_ ? Icons::naturalSize(name()) : QSizeF();
}

QSize Image::sizeHint() const
{
    const QSizeF size = imageSize();
    // Fractions round up, so 16.5 becomes 17, and padding widens only the width, on both sides.
    return {int(std::ceil(size.width())) + 2 * padding_, int(std::ceil(size.height()))};
}

void Image::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = imageSize();
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    // Images are requested at the screen's device pixel ratio, so they are made at the resolution
    // they are shown at.
    const double scale = devicePixelRatioF();
    QImage image = picture_ ? picture_(scale) : Icons::templateImage(name(), labelColor(this), scale, size);
    if (image.isNull())
        return;
    if (picture_ && tinted_) {
        // The image is converted so it has an alpha channel. SourceIn then keeps each pixel's
        // alpha and replaces its colour with the label colour.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), labelColor(this));
    }
    // A picture smaller than its frame keeps its own size, centred.
    const QSizeF own = QSizeF(image.size()) / image.devicePixelRatio();
    // Named icons are drawn into the target rect. A picture's logical size is its pixel size over
    // its own device pixel ratio: 64 pixels at ratio 2 gives 32 points.
    const QRectF place = picture_ ? QRectF(target.center() - QPointF(own.width() / 2, own.height() / 2), own) : target;
    painter.drawImage(place, image);
}

Swatch::Swatch(std::function<std::optional<QColor>()> color, QSizeF size, int padding, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), size_(size), padding_(padding)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize Swatch::sizeHint() const
{
    // Padding widens only the hint; the paint centres the swatch in whatever width the layout
    // gives.
    return {int(std::ceil(size_.width())) + 2 * padding_, int(std::ceil(size_.height()))};
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF square(QPointF((width() - size_.width()) / 2, (height() - size_.height()) / 2), size_);
    // The colour callback is asked on every paint, so a change shows at the next repaint.
    fillColor(painter, square, color());
}

} // namespace solvandra::touchbar

namespace solvandra {

TouchBarGroup::TouchBarGroup(const ViewEnvironment& environment, const std::vector<QWidget*>& controls, QWidget* parent)
    : EnvironmentView(environment, parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no spacing, the controls sit edge to edge on the one fill.
    layout->setSpacing(0);
    for (QWidget* control : controls)
        layout->addWidget(control, 0, Qt::AlignVCenter);
    // The group is fixed to the bar height, so its fill lines up with the controls.
    setFixedHeight(touchbar::height);
}

void TouchBarGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // One rounded rect in the resting fill lies under all the controls.
    painter.setBrush(colors().touchBarControl);
    painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
}

} // namespace solvandra
