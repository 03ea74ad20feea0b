/*
 * Builds the icon tab bar. Each ordinary item becomes a ButtonContainer holding an icon above a
 * title, and each filler becomes an expanding gap. A fixed-height underline widget sits below the
 * row. buttons_ keeps one entry per item, null for fillers, so an item's index is also its
 * button's index. A click writes that index into the binding and marks the buttons again. The bar
 * paints only the underline, in the geometry the layout gave its placeholder widget.
 */
#include "common/Toolbar.h"

#include "common/ButtonContainer.h"
#include "common/KeyboardNavigation.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace solvandra {

namespace {

// A title at its ideal size in the caption font and the theme's text colour.
class TitleView : public EnvironmentView {
public:
    TitleView(const ViewEnvironment& environment, QString text) : EnvironmentView(environment), text_(std::move(text))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The width is the text's advance and the height is the font's line height, with no padding.
    // The fixed policy keeps the layout from stretching or squeezing the title.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(fonts().caption2Font);
        return {metrics.horizontalAdvance(text_), metrics.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(fonts().caption2Font);
        painter.setPen(colors().text);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// The margins are 6 points across and 3 points up and down. The icon carries a soft shadow offset
// 3 points right and down, at a third of full black.
QWidget* itemView(const ViewEnvironment& environment, const Toolbar::Item& item)
{
    auto* view = new QWidget;
    auto* stack = new QVBoxLayout(view);
    stack->setContentsMargins(6, 3, 6, 3);
    // A null iconImage selects the template path, which re-tints the icon from the theme's icon
    // colour; otherwise the image is drawn as it is.
    auto* icon = item.iconImage.isNull() ? new TemplateImageView(
                     environment, item.iconName, [](const ViewEnvironment& e) { return e.theme->color()->icon; })
                                         : new TemplateImageView(environment, item.iconImage);
    // Left at 0, the icon keeps the image's own width.
    icon->setMinimumWidth(item.minimumIconWidth);
    auto* shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33));
    shadow->setBlurRadius(1);
    shadow->setOffset(3, 3);
    icon->setGraphicsEffect(shadow);
    stack->addWidget(icon, 0, Qt::AlignHCenter);
    stack->addWidget(new TitleView(environment, item.title), 0, Qt::AlignHCenter);
    return view;
}

} // namespace

// Each item gets a fresh id, so two items with equal titles still differ, and only copies of
// spacer() match isSpacer().
Toolbar::Item::Item(QString title, QString templateIconName)
    : id(QUuid::createUuid()), title(std::move(title)), iconName(std::move(templateIconName))
{
}

Toolbar::Item::Item(QString title, QImage image)
    : id(QUuid::createUuid()), title(std::move(title)), iconImage(std::move(image))
{
}

// Built once through the private constructor and never freed. Every copy of the filler carries
// this one id.
const Toolbar::Item& Toolbar::Item::spacer()
{
    static const Item* filler = [] {
        auto* item = new Item;
        item->id = QUuid::createUuid();
        return item;
    }();
    return *filler;
}

Toolbar::Toolbar(const ViewEnvironment& environment, std::vector<Item> items, Binding<int> selected, QWidget* parent)
    : EnvironmentView(environment, parent),
      items_(std::move(items)),
      selected_(std::move(selected)),
      underline_(new QWidget(this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(underlineSpacing);

    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(rowPadding, rowPadding, rowPadding, 0);
    rowLayout->setSpacing(itemSpacing);
    const bool hasSpacer = std::any_of(items_.begin(), items_.end(), [](const Item& item) { return item.isSpacer(); });
    // With a filler present, the gaps take the spare width instead, each with stretch 1.
    if (!hasSpacer)
        rowLayout->addStretch(1); // a row without a gap stands centred
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        if (items_[i].isSpacer()) {
            auto* gap = new QWidget(row);
            gap->setMinimumWidth(spacerMinimumWidth);
            gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
            rowLayout->addWidget(gap, 1);
            spacers_.push_back(gap);
            // The null entry keeps buttons_ aligned with items_.
            buttons_.push_back(nullptr);
            continue;
        }
        auto* button = new ButtonContainer(this->environment(), itemView(this->environment(), items_[i]), [this, i] {
            // The bar marks again after setting, so bindings without observe still show the click.
            // With observe, mark may run twice, to the same result.
            selected_.set(i);
            refresh();
        });
        rowLayout->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.push_back(button);
    }
    if (!hasSpacer)
        rowLayout->addStretch(1);
    stack->addWidget(row);
    // A segmented control: the arrow keys go from tab to tab.
    new KeyboardNavigation(row, KeyboardNavigation::TabStops::one);

    underline_->setFixedHeight(underlineHeight); // drawn by the bar
    underline_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack->addWidget(underline_);

    // With observe, the constructor does not mark by itself; marking then rests on the
    // observation.
    if (selected_.observe)
        observation_ = selected_.observe([this](const int& index) { mark(index); });
    else
        refresh();
}

ButtonContainer* Toolbar::button(int index) const
{
    // An out-of-range index gives null, just as a filler's index does.
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

std::vector<QRect> Toolbar::spacerRects() const
{
    std::vector<QRect> rects;
    for (auto* gap : spacers_)
        rects.push_back(QRect(gap->mapTo(this, QPoint(0, 0)), gap->size()));
    return rects;
}

QRect Toolbar::underlineRect() const { return underline_->geometry(); }

QColor Toolbar::underlineColor() const
{
    return environment().isWindowActive ? colors().primary : colors().secondaryControl;
}

void Toolbar::refresh() { mark(selected_.get()); }

void Toolbar::mark(int selected)
{
    // An index past the end, or on a filler, marks nothing.
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        if (buttons_[i])
            buttons_[i]->setSelected(i == selected);
    }
}

void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the underline is drawn here; the buttons paint themselves.
    painter.fillRect(underlineRect(), underlineColor());
}

} // namespace solvandra
