/*
 * Root item views draw in the bar's environment and refresh on the pass after a followed object
 * announces a change. refreshNow runs the subclass's refresh, then makes every slider read its
 * value again, then refreshes the whole widget tree.
 */
#include "touchbar/TouchBarItemView.h"

#include "common/Theme.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarSlider.h"

#include <QHBoxLayout>

namespace solvandra {

TouchBarItemView::TouchBarItemView(QWidget* parent) : EnvironmentView(barEnvironment(), parent)
{
    // Bar items never take the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

TouchBarItemView::~TouchBarItemView() = default;

ViewEnvironment TouchBarItemView::barEnvironment() { return ViewEnvironment{&Theme::shared(), true, true}; }

void TouchBarItemView::follow(ObjectWillChange& object)
{
    // Each announcement only schedules a refresh; the subscription lasts until stopFollowing or
    // destruction.
    follows_.push_back(object.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
}

void TouchBarItemView::refreshNow()
{
    refresh();
    // Sliders keep a position of their own: they read the value again.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* slider = dynamic_cast<TouchBarSlider*>(child))
            slider->refresh();
    }
    touchbar::refreshTree(this);
}

QHBoxLayout* TouchBarItemView::makeRow(int spacing)
{
    // The layout is installed on this view, and the item's height is fixed to the bar's.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    setFixedHeight(touchbar::height);
    return row;
}

void TouchBarItemView::environmentDidChange()
{
    EnvironmentView::environmentDidChange();
    // A theme or enabled change redraws every control with the current values.
    refreshNow();
}

} // namespace solvandra
