/*
 * Measures, places and paints the ruler's info badge: the pointer offset (when the store has one),
 * the length, a dot and the angle, each with its unit, followed by the settings icon. `layout`
 * measures every piece in its own font, sums the widths, takes the tallest height and centres each
 * piece on the badge's middle line, all in the badge's own upright space. `badgeRect` fixes where
 * that space sits in the ruler box, and both `iconRect` and `paint` start from it. When the ruler
 * is upside down, both turn the content half a turn about the badge's centre, so the two stay in
 * step. `valueLine` joins the laid-out texts back into one string.
 */
#include "tools/ruler/RulerInfoView.h"

#include "common/Icons.h"
#include "common/Theme.h"
#include "tools/ruler/RulerStore.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace solvandra {

namespace {

// Takes the font by value, so the caller's font stays as it was and a bold copy comes back.
QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

// The colour scheme's own text colour: the badge's texts have none of their own.
QColor schemeTextColor(InterfaceMode mode)
{
    // Alpha 217 of 255 keeps the text at about 85% opacity in both modes.
    return mode == InterfaceMode::light ? QColor(0, 0, 0, 217) : QColor(255, 255, 255, 217);
}

QSizeF iconSize()
{
    const QSizeF natural = Icons::naturalSize(RulerInfoView::settingsIcon);
    // A 14 by 14 box stands in whenever `naturalSize` reports an empty size, so the layout always
    // leaves room for the icon.
    return natural.isEmpty() ? QSizeF(14, 14) : natural;
}

} // namespace

RulerInfoView::Layout RulerInfoView::layout(const RulerStore& store, const FontTheme& fonts)
{
    const QString unitLabel = abbreviation(store.unit);
    struct Piece {
        QString text;
        QFont font;
        bool isDot = false;
    };
    std::vector<Piece> pieces;
    // The offset's three pieces come first and only while there is an offset. So the badge has 7
    // texts with it and 4 without, and the angle is second from the end in either case.
    if (const auto offset = store.pointerOffset.get()) {
        pieces.push_back({format(store.unit, *offset), fonts.caption2Font});
        pieces.push_back({unitLabel, fonts.caption1Font});
        pieces.push_back({QStringLiteral(" / "), fonts.caption2Font});
    }
    pieces.push_back({format(store.unit, store.length), bold(fonts.caption2Font)});
    pieces.push_back({unitLabel, fonts.caption1Font});
    // The dot carries no text or font; `isDot` is the only thing that marks it.
    pieces.push_back({QString(), QFont(), true});
    pieces.push_back({store.angleText(), bold(fonts.caption2Font)});
    pieces.push_back({store.showInRadians ? QStringLiteral("rad") : QString::fromUtf8("°"), fonts.caption1Font});

    // Each piece at its ideal size, never wrapped; the line is as high as its tallest piece.
    std::vector<QSizeF> sizes;
    double lineWidth = 0;
    // Starting at the dot's diameter keeps the line at least as tall as the dot, even with short
    // fonts.
    double lineHeight = dotDiameter;
    for (const Piece& piece : pieces) {
        // The dot's width includes its padding on both sides; a text's width is its advance, so a
        // trailing space in " / " still counts.
        const QSizeF size = piece.isDot
            ? QSizeF(dotDiameter + 2 * dotPadding, dotDiameter)
            : QSizeF(QFontMetricsF(piece.font).horizontalAdvance(piece.text), QFontMetricsF(piece.font).height());
        sizes.push_back(size);
        lineWidth += size.width();
        lineHeight = std::max(lineHeight, size.height());
    }
    const QSizeF icon = iconSize();
    const double contentHeight = std::max(lineHeight, icon.height());

    Layout result;
    result.size = QSizeF(horizontalPadding + lineWidth + spacing + icon.width() + horizontalPadding,
                         verticalPadding + contentHeight + verticalPadding);
    // Every piece and the icon are centred on this line, so pieces of different heights share one
    // middle.
    const double middle = result.size.height() / 2;
    double x = horizontalPadding;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const QSizeF size = sizes[i];
        if (pieces[i].isDot)
            result.dot = QRectF(x + dotPadding, middle - dotDiameter / 2, dotDiameter, dotDiameter);
        else
            result.texts.push_back(
                {pieces[i].text, pieces[i].font, QRectF(x, middle - size.height() / 2, size.width(), size.height())});
        x += size.width();
    }
    // After the loop, `x` is the end of the value line, so the icon follows it after `spacing`. In
    // the example above, it lands at x 166 to 180.
    result.icon = QRectF(x + spacing, middle - icon.height() / 2, icon.width(), icon.height());
    return result;
}

QString RulerInfoView::valueLine(const Layout& layout)
{
    QString line;
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
        // The dot stands before the angle, the second text from the end.
        if (i + 2 == layout.texts.size())
            line += QString::fromUtf8(" · ");
        line += layout.texts[i].text;
    }
    return line;
}

QRectF RulerInfoView::badgeRect(const Layout& layout)
{
    const double boxHeight = RulerStore::handleHeight + RulerStore::bodyHeight;
    // The badge's bottom sits `offsetUp` above the box's bottom, which lies at the handle plus
    // body height, and its leading edge sits `offsetAlong` in from the box's leading edge.
    return QRectF(offsetAlong, boxHeight - offsetUp - layout.size.height(), layout.size.width(), layout.size.height());
}

QRectF RulerInfoView::iconRect(const Layout& layout, bool upsideDown)
{
    const QRectF badge = badgeRect(layout);
    QRectF icon = layout.icon;
    // A half turn maps each point (x, y) to (w − x, h − y), so a rectangle's new left is the width
    // minus its old right. In the example, the icon at 166 to 180 in a badge 188 wide moves to x
    // 8.
    if (upsideDown)
        icon = QRectF(layout.size.width() - icon.right(), layout.size.height() - icon.bottom(), icon.width(),
                      icon.height());
    return icon.translated(badge.topLeft());
}

void RulerInfoView::paint(QPainter& painter, const Layout& layout, const RulerStore& store, const Theme& theme,
                          double deviceScale)
{
    const BaseColorTheme& colors = theme.color();
    const QRectF badge = badgeRect(layout);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(badge.topLeft());

    QPainterPath background;
    background.addRoundedRect(QRectF(QPointF(0, 0), layout.size), Theme::cornerRadius, Theme::cornerRadius);
    // The background is filled before any turn; it uses the primary colour while the store is
    // active and the secondary control colour otherwise.
    painter.fillPath(background, store.isActive ? colors.primary : colors.secondaryControl);

    if (store.isUpsideDown()) {
        // The badge's content turns about the badge's centre, not the origin: move to the centre,
        // rotate, move back. This matches the mirroring in `iconRect`.
        painter.translate(layout.size.width() / 2, layout.size.height() / 2);
        painter.rotate(180);
        painter.translate(-layout.size.width() / 2, -layout.size.height() / 2);
    }
    painter.setPen(schemeTextColor(theme.mode()));
    for (const Text& text : layout.texts) {
        painter.setFont(text.font);
        painter.drawText(text.rect, Qt::AlignCenter | Qt::TextSingleLine, text.text);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.inactiveText);
    painter.drawEllipse(layout.dot);

    // The icon is tinted with the theme's icon colour at the device scale and is drawn only when
    // an image comes back.
    const QImage icon = Icons::templateImage(settingsIcon, colors.icon, deviceScale, layout.icon.size());
    if (!icon.isNull())
        painter.drawImage(layout.icon, icon);
    // Undoes the translation, the half turn, the pen and the brush, so the caller's painter is as
    // it was.
    painter.restore();
}

} // namespace solvandra
