#include "preferences/PreferencesView.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/Icons.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"
#include "common/Toolbar.h"
#include "common/WindowContentContainer.h"
#include "preferences/AboutView.h"
#include "preferences/AdvancedView.h"
#include "preferences/AppearanceView.h"
#include "preferences/HotkeysView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace solvandra {

namespace {

constexpr double tabIconSize = 32;

// The tab bar's items, made from the store's list of tabs.
std::vector<Toolbar::Item> toolbarItems()
{
    std::vector<Toolbar::Item> items;
    for (const auto& tab : PreferencesStore::tabs()) {
        if (tab.isSpacer)
            items.push_back(Toolbar::Item::spacer());
        else if (tab.showsApplicationIcon)
            items.emplace_back(tab.title,
                               Icons::image(Icons::applicationIconName, qGuiApp->devicePixelRatio(),
                                            QSizeF(tabIconSize, tabIconSize)));
        else
            items.emplace_back(tab.title, tab.icon);
    }
    return items;
}

} // namespace

PreferencesView::PreferencesView(PreferencesStore& store, ToolBoxStore& toolBox, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store.isActive.get(), true}.keyboardFocus(), parent),
      store_(store),
      toolBox_(toolBox)
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    toolbar_ = new Toolbar(environment(), toolbarItems(), Binding<int>::to(store_.selectedTab));
    stack->addWidget(toolbar_);
    tabHost_ = new QVBoxLayout;
    tabHost_->setContentsMargins(tabPadding, tabPadding, tabPadding, tabPadding);
    stack->addLayout(tabHost_);

    auto* title = new QLabel("Preferences");
    title->setTextFormat(Qt::PlainText);
    container_ = new WindowContentContainer(
        environment(), title, [this] { close(); }, false, content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_);

    // Sinks hear of a change before the store holds it: they act on the value they are given.
    subscriptions_.push_back(
        store_.isActive.sink([this](const bool& active) { setEnvironment(environment().windowActive(active)); }));
    subscriptions_.push_back(store_.selectedTab.sink([this](const int& index) { showTab(index); }));
}

QWidget* PreferencesView::makeTabView(int index, const ViewEnvironment& environment, PreferencesStore& store,
                                      ToolBoxStore& toolBox)
{
    switch (index) {
    case 0:
        return new AppearanceView(environment, store);
    case 1:
        return new HotkeysView(environment);
    case 2:
        return new AdvancedView(environment, store, toolBox);
    case PreferencesStore::aboutTab:
        return new AboutView(environment, false);
    default:
        return new QWidget; // the gap, or an index no tab has
    }
}

void PreferencesView::close()
{
    store_.save();
    toolBox_.isPreferencesOpen = false;
}

void PreferencesView::showTab(int index)
{
    if (index == shownTab_ && tabView_)
        return;
    if (tabView_) {
        tabHost_->removeWidget(tabView_);
        tabView_->deleteLater();
        tabView_->hide();
    }
    shownTab_ = index;
    tabView_ = makeTabView(index, environment(), store_, toolBox_);
    // At its own size: the window takes the size its content asks for.
    tabView_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Centred under the tab bar when it is the narrower of the two.
    tabHost_->addWidget(tabView_, 0, Qt::AlignHCenter | Qt::AlignTop);
    // Shown at once rather than on the next pass: a Tab pressed right after the tab changed goes
    // to its controls.
    if (isVisible())
        tabView_->show();
}

} // namespace solvandra
