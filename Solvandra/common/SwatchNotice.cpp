/*
 * Builds a colour notice whose widget is made later from a theme. The returned CustomMessage holds
 * the record text and a factory. When called with a Theme, the factory lays out a 16-point
 * outlined swatch and a label in a centred row, with the caption centred below.
 */
#include "common/SwatchNotice.h"

#include "common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace solvandra {

namespace {

class OutlinedSwatch final : public QWidget {
public:
    // The size is fixed at 16 by 16, so the layout never stretches the swatch.
    OutlinedSwatch(QColor fill, QColor outline) : fill_(fill), outline_(outline) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        QPen pen(outline_, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        // The half-point inset puts the one-point pen on whole pixels at scale 1. This keeps the
        // outline inside the 16-point square instead of half clipped at its edges.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor fill_;
    QColor outline_;
};

QLabel* plainLabel(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text);
    // Plain text, so the notice text and caption are shown literally and are never read as
    // rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

NoticeMessage swatchMessage(const Color& color, const QString& text, const QString& caption, SwatchOutline outline)
{
    const QColor fill = color.qColor();
    // The lambda captures the converted colour and the strings by value, so the factory can run
    // after the arguments are gone. It takes its colours and font from whichever theme it is given
    // at that time.
    return CustomMessage{text + " " + caption, [fill, text, caption, outline](const Theme& theme) -> QWidget* {
                             const auto& colors = theme.color().get();
                             const QFont font = theme.font().get().caption2Font;
                             auto* view = new QWidget;
                             auto* stack = new QVBoxLayout(view);
                             stack->setContentsMargins(0, 0, 0, 0);
                             auto* row = new QHBoxLayout;
                             row->setContentsMargins(0, 0, 0, 0);
                             row->addWidget(new OutlinedSwatch(
                                 fill, outline == SwatchOutline::control ? colors.control : colors.gridLine));
                             row->addWidget(plainLabel(text, font));
                             stack->addLayout(row);
                             stack->setAlignment(row, Qt::AlignHCenter);
                             stack->addWidget(plainLabel(caption, font), 0, Qt::AlignHCenter);
                             return view;
                         }};
}

} // namespace solvandra
