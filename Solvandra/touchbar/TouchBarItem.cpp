/*
 * Items hold views they make lazily, track through QPointer and dispose of when they go. keep
 * makes a view through the factory only when none is alive, so a view deleted elsewhere is made
 * anew on the next call. Popover items pass showPopover to the presenter set by whoever shows
 * them.
 */
#include "touchbar/TouchBarItem.h"

#include "touchbar/TouchBar.h"

namespace solvandra {

namespace {

// A view shown somewhere may be handling the very event that replaced its bar: it goes on a later
// pass. One that nobody shows goes now.
void release(QPointer<QWidget>& view)
{
    if (!view)
        return;
    QWidget* widget = view.data();
    view = nullptr;
    // A parentless view is shown nowhere and goes now; a parented one is hidden, detached and
    // deleted on a later pass.
    if (!widget->parentWidget()) {
        delete widget;
        return;
    }
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

TouchBarItem::TouchBarItem(QString identifier) : identifier_(std::move(identifier)) {}

TouchBarItem::~TouchBarItem() = default;

QWidget* TouchBarItem::keep(QPointer<QWidget>& view, const std::function<std::unique_ptr<QWidget>()>& factory)
{
    // The factory's unique_ptr gives up ownership here, and the item's destructor disposes of the
    // view through release; with no factory the result is null.
    if (!view && factory)
        view = factory().release();
    return view.data();
}

CustomTouchBarItem::CustomTouchBarItem(QString identifier, ViewFactory makeView)
    : TouchBarItem(std::move(identifier)), makeView_(std::move(makeView))
{
}

CustomTouchBarItem::~CustomTouchBarItem() { release(view_); }

QWidget* CustomTouchBarItem::view() { return keep(view_, makeView_); }

PopoverTouchBarItem::PopoverTouchBarItem(QString identifier) : TouchBarItem(std::move(identifier)) {}

PopoverTouchBarItem::~PopoverTouchBarItem() { release(collapsed_); }

QWidget* PopoverTouchBarItem::collapsedRepresentation() { return keep(collapsed_, makeCollapsed_); }

void PopoverTouchBarItem::showPopover()
{
    // With no presenter set, nothing happens.
    if (present_)
        present_(*this);
}

std::function<void()> PopoverTouchBarItem::opener(const std::shared_ptr<PopoverTouchBarItem>& item)
{
    // The closure holds only a weak reference, so it keeps no item alive and does nothing once the
    // item is gone.
    std::weak_ptr<PopoverTouchBarItem> weak = item;
    return [weak] {
        if (auto popover = weak.lock())
            popover->showPopover();
    };
}

} // namespace solvandra
