/*
 * Lays out two tab items side by side, each setting the store's tab when chosen, and keeps their
 * selection in step with the store's tab.
 */
#include "preferences/TitleToolbar.h"

#include "common/KeyboardNavigation.h"
#include "preferences/TabItem.h"
#include "preferences/TourStore.h"
#include "services/AppInfo.h"

#include <QHBoxLayout>

namespace solvandra {

TitleToolbar::TitleToolbar(const ViewEnvironment& environment, TourStore& store, QWidget* parent)
    : EnvironmentView(environment, parent),
      welcome_(
          new TabItem(environment, "The " + AppInfo::name() + " Tour", [&store] { store.tab = TourTab::welcome; })),
      whatsNew_(new TabItem(environment, "What's New", [&store] { store.tab = TourTab::whatsNew; }))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(welcome_, 0, Qt::AlignVCenter);
    row->addWidget(whatsNew_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new KeyboardNavigation(this, KeyboardNavigation::TabStops::one);
    // The sink hears of a change before the store holds it: it acts on the value it is given.
    subscription_ = store.tab.sink([this](const TourTab& tab) {
        // Exactly one tab is selected for each value, since the two comparisons cover both TourTab
        // cases.
        welcome_->setSelected(tab == TourTab::welcome);
        whatsNew_->setSelected(tab == TourTab::whatsNew);
    });
}

} // namespace solvandra
