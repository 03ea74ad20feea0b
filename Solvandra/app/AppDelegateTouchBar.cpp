/*
 * Builds the application's Touch Bar. Four fixed identifiers name its items, makeTouchBar lists
 * the top-level ones, and makeItemForIdentifier turns each identifier into an item. The tool-box
 * store's state picks the shape. When it is idle, the tool row sits directly in the bar and a
 * theme popover follows. When it is busy, the tool row folds into a popover whose bar lists
 * toolbarExpanded, and the theme item is left out.
 */
#include "app/AppDelegate.h"

#include "app/AppTouchBarToolsView.h"
#include "app/ThemeButtonView.h"
#include "app/ThemeSelectionView.h"
#include "app/ToolBox.h"
#include "touchbar/TouchBarItem.h"

namespace solvandra {

const QString& AppDelegate::TouchBarItems::toolbar()
{
    // A function-local static is built once, on the first call, and returned by reference, so
    // every caller compares against the same string; the other three identifiers work the same
    // way.
    static const QString identifier = QStringLiteral("app.toolbar");
    return identifier;
}

const QString& AppDelegate::TouchBarItems::toolbarExpanded()
{
    static const QString identifier = QStringLiteral("app.toolbar.expanded");
    return identifier;
}

const QString& AppDelegate::TouchBarItems::theme()
{
    static const QString identifier = QStringLiteral("app.toolbar.theme");
    return identifier;
}

const QString& AppDelegate::TouchBarItems::themeExpanded()
{
    static const QString identifier = QStringLiteral("app.toolbar.theme.expanded");
    return identifier;
}

std::shared_ptr<TouchBar> AppDelegate::makeTouchBar()
{
    // The theme identifier is listed even while busy; makeItemForIdentifier then returns null for
    // it.
    return barOf({TouchBarItems::toolbar(), TouchBarItems::theme(), TouchBarItemIdentifier::otherItemsProxy()});
}

bool AppDelegate::isTouchBarBusy() const
{
    const auto& store = toolBox_.store;
    // Busy means a tool is active or the tour is open; either one switches the bar to its compact
    // form.
    return store.activeTool->has_value() || store.isTourOpen.get();
}

std::shared_ptr<TouchBarItem> AppDelegate::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    const bool busy = isTouchBarBusy();
    ToolBoxStore* store = &toolBox_.store;
    // Both tool-row identifiers share this factory. The view is made later from the captured store
    // pointer, which points into this delegate's toolBox_.
    const auto toolRow = [store](const QString& id) {
        return std::make_shared<CustomTouchBarItem>(id,
                                                    [store] { return std::make_unique<AppTouchBarToolsView>(*store); });
    };

    // The expanded row is listed only in the popover's bar and is built whether or not the store
    // is busy.
    if (identifier == TouchBarItems::toolbarExpanded())
        return toolRow(identifier);
    if (identifier == TouchBarItems::toolbar()) {
        if (!busy)
            return toolRow(identifier);
        // While busy, the row collapses to the status-item image with a close button.
        auto item = std::make_shared<PopoverTouchBarItem>(identifier);
        item->collapsedRepresentationImage = "status-item";
        item->showsCloseButton = true;
        item->popoverTouchBar = barOf({TouchBarItems::toolbarExpanded()});
        return item;
    }
    if (identifier == TouchBarItems::theme()) {
        if (busy)
            return nullptr;
        auto item = std::make_shared<PopoverTouchBarItem>(identifier);
        item->popoverTouchBar = barOf({TouchBarItems::themeExpanded()});
        // The collapsed view gets the store and an opener made from this item, so the theme button
        // can open its own popover.
        item->setCollapsedRepresentation([store, open = PopoverTouchBarItem::opener(item)] {
            return std::make_unique<ThemeButtonView>(*store, open);
        });
        return item;
    }
    if (identifier == TouchBarItems::themeExpanded())
        return std::make_shared<CustomTouchBarItem>(identifier, [] { return std::make_unique<ThemeSelectionView>(); });
    // Any other identifier gets no item.
    return nullptr;
}

} // namespace solvandra
