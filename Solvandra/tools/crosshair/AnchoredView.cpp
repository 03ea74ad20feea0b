/*
 * Draws the crosshair's captions and rectangle outlines, and places anchored content beside a
 * target. setPlacement stores the anchor, container, candidate anchors and offset, then calls
 * place. place asks bestCenter for a centre based on the current sizeHint and moves the widget
 * there. setText and environment changes call place again because the size depends on the text and
 * the font. AnchoredText takes its sizeHint from its text and paints that text on the caption
 * background.
 */
#include "tools/crosshair/AnchoredView.h"

#include "common/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace solvandra {

void CaptionStyle::paintBackground(QPainter& painter, const QRectF& rect, const QColor& background)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, Theme::cornerRadius, Theme::cornerRadius);
    painter.fillPath(shape, background);
}

void paintRectView(QPainter& painter, const Rect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    const QRectF area(rect.minX(), rect.minY(), rect.width(), rect.height());
    QColor fill = color;
    // The fill keeps the colour's own transparency and takes a quarter of it: an alpha of 0.8
    // becomes 0.2.
    fill.setAlphaF(color.alphaF() * 0.25);
    painter.fillRect(area, fill);
    // A 1-point line along the inside of the edge: crisp at every scale, and still seen on a
    // rectangle that meets the window's edge.
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half a point centres the 1-point stroke inside the area, so a 10-point-wide
    // rectangle is stroked from 0 to 1 and from 9 to 10.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

AnchoredView::AnchoredView(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent)
{
}

void AnchoredView::setPlacement(const Rect& anchor, const Rect& container, const std::vector<RectAnchor>& priorities,
                                Size offset)
{
    anchor_ = anchor;
    container_ = container;
    priorities_ = priorities;
    offset_ = offset;
    place();
}

void AnchoredView::place()
{
    const QSize size = sizeHint();
    const Point center =
        bestCenter(anchor_, Size{double(size.width()), double(size.height())}, offset_, priorities_, container_);
    // The top-left corner is the centre minus half the size, rounded to whole points: a 31-point
    // width centred at 100 gives x = lround(84.5) = 85.
    const QRect geometry(
        QPoint(int(std::lround(center.x - size.width() / 2.0)), int(std::lround(center.y - size.height() / 2.0))),
        size);
    // An unchanged geometry is skipped, so an unmoved caption triggers no move or resize.
    if (geometry != this->geometry())
        setGeometry(geometry);
}

void AnchoredView::environmentDidChange()
{
    // Another font makes another size.
    place();
    update();
}

AnchoredText::AnchoredText(const ViewEnvironment& environment, QWidget* parent) : AnchoredView(environment, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AnchoredText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    place();
    update();
}

void AnchoredText::setColors(const QColor& background, const QColor& textColor)
{
    if (background == background_ && textColor == textColor_)
        return;
    background_ = background;
    textColor_ = textColor;
    update();
}

QSize AnchoredText::sizeHint() const
{
    const QFontMetricsF metrics(fonts().caption2Font);
    const auto& p = CaptionStyle::padding;
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_) + p.left() + p.right())),
                 int(std::ceil(metrics.height() + p.top() + p.bottom())));
}

void AnchoredText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CaptionStyle::paintBackground(painter, rect(), background_);
    painter.setFont(fonts().caption2Font);
    painter.setPen(textColor_);
    painter.drawText(QRectF(rect()).marginsRemoved(CaptionStyle::padding), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

} // namespace solvandra
