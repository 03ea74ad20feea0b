/*
 * Builds the body of a palette colour's tooltip as a fixed-size vertical stack. The first row is a
 * bordered swatch beside one plain-text label per tooltip format. If the store's contrast checker
 * is on at construction, a divider follows, then a row with the two-square preview, the level and
 * the ratio. The store is read only in the constructor, so later store changes leave an existing
 * tooltip as it is. applyTheme sets fonts and text colour on the recorded labels, at construction
 * and again on each environment change.
 */
#include "tools/lens/TooltipContent.h"

#include "common/Divider.h"
#include "common/Theme.h"
#include "services/ColorFormatType.h"
#include "services/ConformanceLevel.h"
#include "tools/lens/LensStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace solvandra {

namespace {

constexpr int defaultSpacing = 8;

// A rectangle of one colour with a one-point border in the theme's icon colour.
class BorderedSwatch final : public EnvironmentView {
public:
    BorderedSwatch(const ViewEnvironment& environment, QColor fill) : EnvironmentView(environment), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        painter.setPen(QPen(colors().icon, 1));
        // The outline is inset by half a point so that the one-point pen lands on whole pixels
        // inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor fill_;
};

// The background colour's square with the colour's square over it, 8 points right and down.
class ContrastPreview final : public EnvironmentView {
public:
    static constexpr int side = 16;

    ContrastPreview(const ViewEnvironment& environment, QColor background, QColor color)
        : EnvironmentView(environment), background_(background), color_(color)
    {
        // 24 x 24 and 8 points of trailing padding.
        setFixedSize(24 + 8, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto square = [&](QPointF at, QColor fill) {
            const QRectF r(at, QSizeF(side, side));
            painter.fillRect(r, fill);
            painter.setPen(QPen(colors().icon, 1));
            painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        };
        square({0, 0}, background_);
        // The colour's square is drawn second so that it lies over the background square.
        square({8, 8}, color_);
    }

private:
    QColor background_;
    QColor color_;
};

QLabel* label(const QString& text)
{
    auto* result = new QLabel(text);
    // With plain text, a format string that contains markup characters is shown as written.
    result->setTextFormat(Qt::PlainText);
    // Each label stays at its text's size and is never stretched by the row.
    result->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return result;
}

} // namespace

TooltipContent::TooltipContent(const ViewEnvironment& environment, const LensStore& store, const Color& color,
                               QWidget* parent)
    : EnvironmentView(environment, parent), color_(color)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(defaultSpacing);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    auto* formats = new QHBoxLayout;
    formats->setSpacing(defaultSpacing);
    auto* swatch = new BorderedSwatch(environment, color.qColor());
    swatch->setFixedWidth(16);
    // The swatch is 16 points wide and grows vertically to the full height of the format lines
    // beside it.
    swatch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    formats->addWidget(swatch);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    for (const auto format : tooltipFormats()) {
        // formatLabels_ keeps the same order as tooltipFormats().
        formatLabels_.push_back(label(string(format, color)));
        lines->addWidget(formatLabels_.back(), 0, Qt::AlignLeft);
    }
    formats->addLayout(lines);
    stack->addLayout(formats);

    if (store.hasContrastChecker.get()) {
        stack->addWidget(new Divider(environment));
        auto* contrastRow = new QHBoxLayout;
        contrastRow->setSpacing(defaultSpacing);
        const Color background = store.backgroundColor.get();
        const ConformanceLevel level = contrast(color, background);
        contrastRow->addWidget(new ContrastPreview(environment, background.qColor(), color.qColor()), 0,
                               Qt::AlignVCenter);
        levelLabel_ = label(level.description());
        // The ratio is printed with two decimals; for example, 4.5 becomes "(4.50)".
        ratioLabel_ = label("(" + QString::asprintf("%.2f", level.value()) + ")");
        contrastRow->addWidget(levelLabel_, 0, Qt::AlignVCenter);
        contrastRow->addWidget(ratioLabel_, 0, Qt::AlignVCenter);
        contrastRow->addStretch();
        stack->addLayout(contrastRow);
    }
    // This runs only after every label exists, so all of them receive the theme.
    applyTheme();
}

void TooltipContent::environmentDidChange()
{
    applyTheme();
    EnvironmentView::environmentDidChange();
}

void TooltipContent::applyTheme()
{
    QFont regular = fonts().caption2Font;
    QFont bold = regular;
    bold.setBold(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colors().text);
    for (QLabel* line : formatLabels_) {
        line->setFont(regular);
        line->setPalette(palette);
    }
    // The level and ratio labels are created together, so testing one of them covers both.
    if (levelLabel_) {
        levelLabel_->setFont(bold);
        levelLabel_->setPalette(palette);
        ratioLabel_->setFont(regular);
        ratioLabel_->setPalette(palette);
    }
}

} // namespace solvandra
