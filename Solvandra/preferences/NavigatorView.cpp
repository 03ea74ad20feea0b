#include "preferences/NavigatorView.h"

#include "common/ButtonContainer.h"
#include "common/KeyboardNavigation.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "preferences/TourSlide.h"
#include "preferences/TourStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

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

// Left and Right turn the slides wherever the focus is in the tour, on the page dots too: there
// they would otherwise go from dot to dot. Seen before the dots' own arrow keys.
class ArrowsTurnSlides final : public QObject {
public:
    ArrowsTurnSlides(QWidget* group, TourStore& store) : QObject(group), store_(store)
    {
        group->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Left)
            store_.previous();
        else if (key->key() == Qt::Key_Right)
            store_.next();
        else
            return false;
        return true;
    }

private:
    TourStore& store_;
};

} // namespace

NavigatorView::NavigatorView(const ViewEnvironment& environment, TourStore& store, QWidget* parent)
    : EnvironmentView(environment, parent),
      store_(store),
      back_(new ButtonContainer(
          environment, paddedText("Back", 8, 4), [&store] { store.previous(); }, true)),
      next_(new ButtonContainer(
          environment, paddedText("Next", 20, 10), [&store] { store.next(); }, true))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(back_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The page dots are one stop of Tab; Up and Down go from dot to dot, Left and Right turn the
    // slides as they do everywhere in the tour.
    auto* dotGroup = new QWidget;
    auto* dotRow = new QHBoxLayout(dotGroup);
    dotRow->setContentsMargins(0, 0, 0, 0);
    dotRow->setSpacing(dotSpacing);
    new KeyboardNavigation(dotGroup, KeyboardNavigation::TabStops::one);
    new ArrowsTurnSlides(dotGroup, store);
    for (int position = 0; position < tourSlideCount; ++position) {
        auto* dot = new ButtonContainer(environment, new PageDot(*this, position),
                                        [&store, position] { store.select(position); });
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
    // A dot with the focus hands it to the dot of the slide now shown.
    const bool dotFocused = std::any_of(dots_.begin(), dots_.end(), [](const QWidget* dot) { return dot->hasFocus(); });
    for (auto* dot : dots_)
        dot->content()->update();
    if (dotFocused && index >= 0 && index < static_cast<int>(dots_.size()))
        dots_[static_cast<std::size_t>(index)]->setFocus(Qt::OtherFocusReason);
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
