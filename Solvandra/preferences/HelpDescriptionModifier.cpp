/*
 * Implements the caption text and the look of the explanations under settings. CaptionText puts a
 * plain-text, word-wrapped QLabel in a margin-free layout, fixes its own width and reports the
 * label's wrapped height as its size. environmentDidChange sets the caption font and text colour
 * again on every theme change, passing the colour through contrasted when contrast is lowered.
 * make builds a caption at the explanation width with contrast lowered.
 */
#include "preferences/HelpDescriptionModifier.h"

#include "common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace solvandra {

CaptionText::CaptionText(const ViewEnvironment& environment, const QString& text, int width, bool lowersContrast,
                         QWidget* parent)
    : EnvironmentView(environment, parent),
      label_(new QLabel(text, this)),
      width_(width),
      lowersContrast_(lowersContrast)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Applies the font and colour once now, so the text is styled before any theme change arrives.
    environmentDidChange();
}

QSize CaptionText::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The label wraps inside the width minus the side margins; with width 400 and no margins, the
    // height is what the label's lines need at 400.
    const int textWidth = width_ - margins.left() - margins.right();
    return {width_, label_->heightForWidth(textWidth) + margins.top() + margins.bottom()};
}

QString CaptionText::text() const { return label_->text(); }

void CaptionText::setText(const QString& text)
{
    // Equal text returns early, so the layout is not asked to recompute for nothing.
    if (label_->text() == text)
        return;
    label_->setText(text);
    // New text can wrap to a different number of lines, so the layout must ask for sizeHint again.
    updateGeometry();
}

QColor CaptionText::textColor() const { return label_->palette().color(QPalette::WindowText); }

void CaptionText::environmentDidChange()
{
    label_->setFont(fonts().caption1Font);
    const QColor text = colors().text;
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText,
                     lowersContrast_
                         ? HelpDescriptionModifier::contrasted(text, HelpDescriptionModifier::contrast(colors().mode))
                         : text);
    label_->setPalette(palette);
    EnvironmentView::environmentDidChange();
}

CaptionText* HelpDescriptionModifier::make(const ViewEnvironment& environment, const QString& text, QWidget* parent)
{
    return new CaptionText(environment, text, width, true, parent);
}

QColor HelpDescriptionModifier::contrasted(const QColor& color, double amount)
{
    // Each channel moves toward or away from 0.5: at amount 0.3, white 1.0 becomes 0.65 and black
    // 0.0 becomes 0.35; the clamp keeps amounts above 1 inside 0 to 1.
    const auto channel = [amount](double value) { return std::clamp((value - 0.5) * amount + 0.5, 0.0, 1.0); };
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF()), rgb.alphaF());
}

} // namespace solvandra
