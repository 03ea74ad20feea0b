/*
 * Hosts the tour window's chrome and tabs: a WindowContentContainer titled by the toolbar, whose
 * content column holds either the slides and navigator or the release notes. Each tab's views are
 * made the first time the store's tab sink shows that tab, then kept and only hidden or shown. The
 * isActive sink updates the environment so the chrome and tabs follow the window's key state. The
 * close dot clears the toolbox's tour flag.
 */
#include "preferences/TourContainerView.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/Theme.h"
#include "common/WindowContentContainer.h"
#include "preferences/NavigatorView.h"
#include "preferences/SlideView.h"
#include "preferences/TitleToolbar.h"
#include "preferences/WhatsNewView.h"

#include <QVBoxLayout>

namespace solvandra {

TourContainerView::TourContainerView(TourStore& store, ToolBoxStore& toolBox, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store.isActive.get(), true}.keyboardFocus(), parent),
      store_(store),
      toolBox_(toolBox)
{
    auto* content = new QWidget;
    content->setMinimumWidth(minimumContentWidth);
    host_ = new QVBoxLayout(content);
    host_->setContentsMargins(0, 0, 0, 0);
    host_->setSpacing(0);

    title_ = new TitleToolbar(environment(), store_);
    container_ = new WindowContentContainer(
        environment(), title_, [this] { close(); }, false, content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_);

    // Sinks hear of a change before the store holds it: they act on the value they are given.
    subscriptions_.push_back(
        store_.isActive.sink([this](const bool& active) { setEnvironment(environment().windowActive(active)); }));
    subscriptions_.push_back(store_.tab.sink([this](const TourTab& tab) { showTab(tab); }));
}

// Nothing is closed here directly; the method only sets the toolbox's isTourOpen to false.
void TourContainerView::close() { toolBox_.isTourOpen = false; }

void TourContainerView::showTab(TourTab tab)
{
    // The tab is recorded before any view is made, so shownTab() matches the value the sink was
    // given even though the store may not hold it yet.
    shownTab_ = tab;
    if (tab == TourTab::welcome && !welcome_) {
        welcome_ = new QWidget;
        auto* column = new QVBoxLayout(welcome_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        slides_ = new SlideView(environment(), store_);
        navigator_ = new NavigatorView(environment(), store_);
        column->addWidget(slides_, 0, Qt::AlignHCenter);
        column->addWidget(navigator_);
        host_->addWidget(welcome_);
    }
    if (tab == TourTab::whatsNew && !whatsNew_) {
        // The release notes are read the first time they show.
        whatsNew_ = new WhatsNewView(environment());
        // Fixed at the slides' 640 x 480.
        whatsNew_->setFixedSize(640, 480);
        host_->addWidget(whatsNew_, 0, Qt::AlignHCenter);
    }
    // Both tabs keep their views: the slides come back on the slide they showed.
    if (welcome_)
        welcome_->setVisible(tab == TourTab::welcome);
    if (whatsNew_)
        whatsNew_->setVisible(tab == TourTab::whatsNew);
}

} // namespace solvandra
