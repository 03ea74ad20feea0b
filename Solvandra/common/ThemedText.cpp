/*
 * Draws one line of text in a caption font, with a colour taken from the environment's colour
 * theme. The colour is a function applied at each paint, and the font is rebuilt from the
 * environment's fonts each time, so both follow theme changes. sizeHint and paintEvent both use
 * shownText, so the measured width matches the drawn text, middle-elided or not.
 */
#include "common/ThemedText.h"

#include "common/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace solvandra {

ThemedText::ThemedText(const ViewEnvironment& environment, QString text, Font font, bool bold, Color color,
                       QWidget* parent)
    : EnvironmentView(environment, parent), text_(std::move(text)), font_(font), bold_(bold), color_(std::move(color))
{
    // With a fixed policy the layout gives the view exactly its hint, which minimumSizeHint also
    // returns.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ThemedText::textColor(const BaseColorTheme& colors) { return colors.text; }
QColor ThemedText::inactiveTextColor(const BaseColorTheme& colors) { return colors.inactiveText; }
QColor ThemedText::primaryColor(const BaseColorTheme& colors) { return colors.primary; }

void ThemedText::setText(const QString& text)
{
    // Unchanged text skips the relayout and the repaint.
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

void ThemedText::setMaximumTextWidth(int width)
{
    maximumWidth_ = width;
    updateGeometry();
    update();
}

QFont ThemedText::textFont() const
{
    QFont font = font_ == Font::caption1 ? fonts().caption1Font : fonts().caption2Font;
    font.setBold(bold_);
    return font;
}

QColor ThemedText::color() const { return color_(colors()); }

QString ThemedText::shownText() const
{
    // A zero or negative width turns elision off.
    if (maximumWidth_ <= 0)
        return text_;
    return QFontMetrics(textFont()).elidedText(text_, Qt::ElideMiddle, maximumWidth_);
}

QSize ThemedText::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    // Example: with a maximum of 80 and text measuring 120, shownText elides to at most 80, so the
    // hint width is at most 81.
    return {metrics.horizontalAdvance(shownText()) + 1, metrics.height()};
}

void ThemedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(color());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace solvandra
