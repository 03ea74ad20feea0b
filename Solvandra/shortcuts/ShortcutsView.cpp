/*
 * Builds the viewer's content: a title row with the export button, a tab bar bound to selectedTab,
 * and a row holding a divider and a scroll area. The tab's category list is inserted to the left
 * of the divider. Every store change schedules showSelection for the next pass. showSelection
 * rebuilds the category list only when the tab changes, and rebuilds the action column when either
 * the tab or the category changes. The store's isActive flag drives the environment, so the
 * controls look active only while the window is key.
 */
#include "shortcuts/ShortcutsView.h"

#include "SolvandraTool/ToolMetadata.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "common/Divider.h"
#include "common/ImageButton.h"
#include "common/Icons.h"
#include "common/Notifier.h"
#include "common/TemplateImageView.h"
#include "common/ThemedText.h"
#include "common/ToolTip.h"
#include "common/Theme.h"
#include "common/VSelect.h"
#include "common/WindowContentContainer.h"
#include "shortcuts/ShortcutLineItem.h"
#include "shortcuts/ShortcutViewerStore.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace solvandra {

namespace {

// Applied to every tab item, so the tabs keep an even width.
constexpr int tabIconMinimumWidth = 60;
// The export button's image stands this far in from the button's sides.
constexpr int exportImagePadding = 4;

// A category's row in the list: its title at its natural size, a little padded.
QWidget* categoryRow(const ViewEnvironment& environment, const QString& title)
{
    // The row is made without a parent, and the list that shows it takes it over.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new ThemedText(environment, title, ThemedText::Font::caption2, false, &ThemedText::textColor));
    return row;
}

// Clear, so that the window's background shows through.
void makeTransparent(QWidget* widget)
{
    widget->setAutoFillBackground(false);
    // Both calls are needed: without WA_NoSystemBackground the style can still paint its own
    // background.
    widget->setAttribute(Qt::WA_NoSystemBackground);
}

} // namespace

const std::vector<Toolbar::Item>& ShortcutsView::tabItems()
{
    // The items are built once, on the first call, and shared by every viewer.
    static const std::vector<Toolbar::Item> items = [] {
        // Essentials comes first and the tools follow in allCases order. The item at index i is
        // therefore the store's tab i, and tab k is tool case k − 1.
        std::vector<Toolbar::Item> made{Toolbar::Item("Essentials", QStringLiteral("status-item"))};
        for (auto type : allCases<ToolType>()) {
            const auto& metadata = ToolMetadata::of(type);
            made.emplace_back(metadata.title, metadata.icon);
        }
        for (auto& item : made)
            item.minimumIconWidth = tabIconMinimumWidth;
        return made;
    }();
    return items;
}

ShortcutsView::ShortcutsView(ShortcutViewerStore& store, ToolBoxStore& toolBox, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store.isActive.get(), true}.keyboardFocus(), parent),
      store_(store)
{
    auto* titleRow = new QWidget;
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    titleLayout->addWidget(
        new ThemedText(environment(), title, ThemedText::Font::caption2, false, &ThemedText::textColor), 0,
        Qt::AlignVCenter);
    // The button needs no capture, because the export reads no state of this view.
    exportButton_ = new ImageButton(environment(), "preview-html", [] { openCheatSheet(); });
    // Example: an icon 16 wide gives a minimum image width of 16 + 2 × 4 = 24.
    exportButton_->image()->setMinimumWidth(static_cast<int>(Icons::naturalSize("preview-html").width())
                                            + 2 * exportImagePadding);
    new TooltipModifier(exportButton_, exportTooltip, Theme::shared());
    titleLayout->addWidget(exportButton_, 0, Qt::AlignVCenter);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Choosing a tab writes selectedTab. Through the store's sink, that also moves
    // selectedCategory to the tab's first category.
    toolbar_ = new Toolbar(environment(), tabItems(), Binding<int>::to(store_.selectedTab));
    stack->addWidget(toolbar_);

    columns_ = new QHBoxLayout;
    columns_->setContentsMargins(contentPadding, contentPadding, contentPadding, contentPadding);
    columns_->setSpacing(columnSpacing);
    columns_->setAlignment(Qt::AlignTop);
    // The divider goes in first, so the category list inserted later at index 0 lands to its left.
    columns_->addWidget(new Divider(environment(), Qt::Vertical));
    scroller_ = new QScrollArea;
    scroller_->setFrameShape(QFrame::NoFrame);
    // A resizable scroll area widens the action column to the viewport. Content taller than the
    // viewport scrolls.
    scroller_->setWidgetResizable(true);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    makeTransparent(scroller_);
    makeTransparent(scroller_->viewport());
    columns_->addWidget(scroller_, 1);
    stack->addLayout(columns_, 1);

    container_ = new WindowContentContainer(
        environment(), titleRow, [&toolBox] { toolBox.isShortcutViewerOpen = false; }, true, content);
    container_->setMinimumSize(minimumWidth, minimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_);

    // The first build happens now, before the subscriptions exist, so the window opens already
    // showing its tab and category.
    showSelection();
    // Sinks hear of a change before the store holds it: the views follow on the next pass, when the
    // tab and its category are both in place.
    subscriptions_.push_back(store_.objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    subscriptions_.push_back(
        store_.isActive.sink([this](const bool& active) { setEnvironment(environment().windowActive(active)); }));
}

void ShortcutsView::openCheatSheet()
{
    // The cause below the notice's text, so the user knows what to mend.
    QString reason;
    // A value in the result means failure, and reason then holds the cause shown under the
    // notice's text.
    if (ShortcutViewerStore::openHTMLCheatSheet(&reason))
        Notifier::shared().show(exportFailedDuration,
                                Notifier::iconNotice("warning", Notifier::labelledValue(exportFailedText, reason)));
}

void ShortcutsView::showSelection()
{
    const int tab = store_.selectedTab.get();
    const std::string& category = store_.selectedCategory.get();
    // shownTab_ starts at −1, so the first call always builds a list even when tab 0 is selected.
    if (tab != shownTab_ || !categoryList_) {
        if (categoryList_) {
            columns_->removeWidget(categoryList_);
            categoryList_->hide();
            // deleteLater leaves the old list alive until the event loop deletes it. Hiding it
            // first keeps it from showing in the meantime.
            categoryList_->deleteLater();
        }
        std::vector<std::string> ids = store_.categories();
        // Each row's title comes from the store, which reads the catalogue of the tab that is now
        // selected.
        auto* list = new VSelect<std::string>(
            environment(), Binding<std::string>::to(store_.selectedCategory), std::move(ids), Qt::AlignRight,
            [this](const std::string& id) { return categoryRow(environment(), store_.title(id)); });
        list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        categoryList_ = list;
        columns_->insertWidget(0, categoryList_, 0, Qt::AlignTop);
        categoryList_->show(); // now, not on a later pass as a layout would
    }
    // Changes that leave the tab and the category alone end here without a rebuild. For example, a
    // change to isActive alone stops at this check.
    if (tab == shownTab_ && category == shownCategory_ && scroller_->widget())
        return;
    shownTab_ = tab;
    shownCategory_ = category;

    auto* column = new QWidget;
    makeTransparent(column);
    actionColumn_ = new QVBoxLayout(column);
    actionColumn_->setContentsMargins(0, 0, 0, contentPadding);
    actionColumn_->setSpacing(actionSpacing);
    // The old items belong to the old column. The scroll area deletes that column when setWidget
    // replaces it, so only the pointers need dropping here.
    lineItems_.clear();
    for (const auto& action : store_.actions()) {
        auto* item = new ShortcutLineItem(environment(), store_.keyCombos(action), store_.description(action));
        actionColumn_->addWidget(item);
        lineItems_.push_back(item);
    }
    // The stretch takes the spare height, so a short list of actions stays at the top.
    actionColumn_->addStretch(1);
    scroller_->setWidget(column);
    // QScrollArea::setWidget turns autoFillBackground back on for the column, so the column is
    // made transparent again afterwards.
    makeTransparent(column);
}

} // namespace solvandra
