#include "preferences/NavigatorView.h"

#include "common/ButtonContainer.h"
#include "common/KeyboardNavigation.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "preferences/TourSlide.h"
#include "preferences/TourStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace solvandra {

namespace {

QLabel* paddedText(const QString& text, int horizontal, int vertical)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(horizontal, vertical, horizontal, vertical);
    return label;
}

// A page dot: a circle in the colour its navigator gives for its position.
class PageDot final : public QWidget {
public:
    PageDot(const NavigatorView& navigator, int position) : navigator_(navigator), position_(position)
    {
        setFixedSize(NavigatorView::dotDiameter, NavigatorView::dotDiameter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(navigator_.dotColor(position_));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    const NavigatorView& navigator_;
    int position_;
};

} // namespace

NavigatorView::NavigatorView(const ViewEnvironment& environment, TourStore& store, QWidget* parent)
    : EnvironmentView(environment, parent)
    , store_(store)
    , back_(new ButtonContainer(environment, paddedText("Back", 8, 4), [&store] { store.previous(); }, true))
    , next_(new ButtonContainer(environment, paddedText("Next", 20, 10), [&store] { store.next(); }, true))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(back_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The page dots are one stop of Tab; the arrow keys go from dot to dot.
    auto* dotGroup = new QWidget;
    auto* dotRow = new QHBoxLayout(dotGroup);
    dotRow->setContentsMargins(0, 0, 0, 0);
    dotRow->setSpacing(dotSpacing);
    new KeyboardNavigation(dotGroup, KeyboardNavigation::TabStops::one);
    for (int position = 0; position < tourSlideCount; ++position) {
        auto* dot = new ButtonContainer(environment, new PageDot(*this, position), [&store, position] { store.select(position); });
        new TooltipModifier(dot, title(allCases<TourSlide>()[position]), *environment.theme);
        dotRow->addWidget(dot, 0, Qt::AlignVCenter);
        dots_.push_back(dot);
    }
    row->addWidget(dotGroup, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(next_, 0, Qt::AlignVCenter);

    subscription_ = store.index.sink([this](const int& index) { indexChanged(index); });
    environmentDidChange();
}

QColor NavigatorView::dotColor(int position) const
{
    return position == shownIndex_ ? colors().primary : colors().secondaryControl;
}

void NavigatorView::indexChanged(int index)
{
    // The sink hears of a change before the store holds it: it keeps the value it is given.
    shownIndex_ = index;
    back_->setViewDisabled(index <= 0);
    next_->setViewDisabled(index >= tourSlideCount - 1);
    for (auto* dot : dots_)
        dot->content()->update();
}

void NavigatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), panelBackground(colors()));
}

void NavigatorView::environmentDidChange()
{
    setFont(fonts().caption2Font);
    QPalette text = palette();
    text.setColor(QPalette::WindowText, colors().text);
    setPalette(text);
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
