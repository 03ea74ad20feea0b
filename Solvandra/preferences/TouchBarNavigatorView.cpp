/*
 * Builds the tour's bar item as a row of Back, the page dots and Next, separated by flexible
 * space, all driven by a shared TourStore. The buttons call previous() and next() on the store.
 * The view follows the store's objectWillChange, and refresh() disables a button at either end of
 * the tour and repaints the dots, whose colours come from dotColor().
 */
#include "preferences/TouchBarNavigatorView.h"

#include "common/ColorTheme.h"
#include "preferences/TourSlide.h"
#include "preferences/TourStore.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>
#include <QPainter>

namespace solvandra {

namespace {

constexpr int dotSpacing = 8;

// The page dots: drawn from the view's answer for each position, so they follow the store and the
// theme together.
class PageDots final : public QWidget {
public:
    explicit PageDots(const TouchBarNavigatorView& owner) : owner_(owner)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Eleven dots of 8 with ten gaps of 8 make the dots 168 wide and 8 tall.
        setFixedSize(tourSlideCount * TouchBarNavigatorView::dotDiameter + (tourSlideCount - 1) * dotSpacing,
                     TouchBarNavigatorView::dotDiameter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int position = 0; position < tourSlideCount; ++position) {
            painter.setBrush(owner_.dotColor(position));
            // The dot at position p starts at p x 16, so the last of eleven starts at 160.
            painter.drawEllipse(QRectF(position * (TouchBarNavigatorView::dotDiameter + dotSpacing), 0,
                                       TouchBarNavigatorView::dotDiameter, TouchBarNavigatorView::dotDiameter));
        }
    }

private:
    const TouchBarNavigatorView& owner_;
};

} // namespace

TouchBarNavigatorView::TouchBarNavigatorView(std::shared_ptr<TourStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const ViewEnvironment env = environment();
    // The buttons capture a raw pointer to the store; store_ shares ownership of it for as long as
    // this view lives.
    TourStore* tour = store_.get();
    auto* row = makeRow(dotSpacing);
    back_ = new TouchBarButton(env, new touchbar::Text("Back", 8), [tour] { tour->previous(); });
    back_->setAccessibleName("Back");
    row->addWidget(back_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, dotSpacing);
    dots_ = new PageDots(*this);
    row->addWidget(dots_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, dotSpacing);
    next_ = new TouchBarButton(env, new touchbar::Text("Next", 16), [tour] { tour->next(); });
    next_->setAccessibleName("Next");
    row->addWidget(next_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
    refresh();
}

TouchBarNavigatorView::~TouchBarNavigatorView() { stopFollowing(); }

QColor TouchBarNavigatorView::dotColor(int position) const
{
    // The index is read on each paint, so the dots show whatever the store holds when they
    // repaint.
    return position == store_->index.get() ? colors().primary : colors().secondaryControl;
}

void TouchBarNavigatorView::refresh()
{
    const int index = store_->index.get();
    back_->setViewDisabled(index <= 0);
    // On index 0 Back is disabled; on index 10, the last of eleven, Next is disabled.
    next_->setViewDisabled(index >= tourSlideCount - 1);
    dots_->update();
}

} // namespace solvandra
