#include "common/KeyboardNavigation.h"

#include "common/FocusableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace solvandra {

namespace {

struct Placed {
    QWidget* widget;
    QRect rect; // in the root's coordinates
};

bool takesTabFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
}

// The part of a widget that its parents up to `root` leave in view, in root's coordinates: a
// control slid out of its parent (a tour slide not shown) has none.
QRect shownRect(const QWidget* widget, const QWidget* root)
{
    QRect shown = widget->rect();
    const QWidget* child = widget;
    while (child != root && child->parentWidget()) {
        shown = shown.translated(child->pos()) & child->parentWidget()->rect();
        child = child->parentWidget();
    }
    return shown;
}

// Marks the widget of a group that Tab treats as one stop.
constexpr const char* oneStopProperty = "solvandraOneTabStop";

// The one-stop group a control belongs to, if any.
const QWidget* oneStopGroup(const QWidget* control)
{
    for (const QWidget* each = control->parentWidget(); each; each = each->parentWidget()) {
        if (each->property(oneStopProperty).toBool())
            return each;
    }
    return nullptr;
}

// The control of its window that has, or last had, the keyboard focus there.
bool holdsFocus(const QWidget* control)
{
    const QWidget* focused = control->window()->focusWidget();
    return focused && (control == focused || control->isAncestorOf(focused));
}

bool isCurrent(const QWidget* control)
{
    const auto* view = dynamic_cast<const FocusableView*>(control);
    return view && view->isCurrent();
}

// Lays out what changed since the last pass, from the window down, so that controls just shown
// (a tab's content) stand where they will be drawn.
void layOutNow(QWidget* widget)
{
    if (QLayout* layout = widget->layout())
        layout->activate();
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && !childWidget->isWindow())
            layOutNow(childWidget);
    }
}

// Two controls are on one row when they share at least half of the lower one's height.
bool sameRow(const QRect& row, const QRect& rect)
{
    const int overlap = std::min(row.bottom(), rect.bottom()) - std::max(row.top(), rect.top()) + 1;
    return overlap * 2 >= std::min(row.height(), rect.height());
}

// Orders places in reading order: rows from the top, a place joining the row it shares its height
// with, each row from the left.
void sortAsRead(std::vector<Placed>& places)
{
    std::stable_sort(places.begin(), places.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    std::vector<std::pair<QRect, std::vector<Placed>>> rows;
    for (const Placed& place : places) {
        if (!rows.empty() && sameRow(rows.back().first, place.rect)) {
            rows.back().first |= place.rect;
            rows.back().second.push_back(place);
        } else {
            rows.push_back({place.rect, {place}});
        }
    }
    places.clear();
    for (auto& [band, row] : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) {
            return a.rect.left() != b.rect.left() ? a.rect.left() < b.rect.left() : a.rect.top() < b.rect.top();
        });
        places.insert(places.end(), row.begin(), row.end());
    }
}

// The controls below `parent` in reading order. The order goes by the views that hold them: the
// children of a view are read as they stand, and the controls within each child one after
// another, so a column of controls beside a row of others (the palette's controls beside its
// tools) is read whole before the row goes on.
std::vector<QWidget*> orderedBelow(const QWidget* parent, const QWidget* root)
{
    std::vector<Placed> children;
    std::vector<std::vector<QWidget*>> contents;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisibleTo(root->window()))
            continue;
        const QRect shown = shownRect(child, root);
        if (shown.isEmpty())
            continue;
        // A view that holds controls of its own is where they live, not a stop of its own.
        std::vector<QWidget*> inside = orderedBelow(child, root);
        if (inside.empty() && takesTabFocus(child))
            inside.push_back(child);
        if (inside.empty())
            continue;
        children.push_back({child, shown});
        contents.push_back(std::move(inside));
    }
    std::vector<Placed> sorted = children;
    sortAsRead(sorted);
    std::vector<QWidget*> order;
    for (const Placed& place : sorted) {
        const auto at =
            std::find_if(children.begin(), children.end(), [&](const Placed& c) { return c.widget == place.widget; });
        const auto& inside = contents[static_cast<std::size_t>(at - children.begin())];
        order.insert(order.end(), inside.begin(), inside.end());
    }
    return order;
}

} // namespace

KeyboardNavigation::KeyboardNavigation(QWidget* group, TabStops stops) : QObject(group), group_(group)
{
    group->installEventFilter(this);
    if (stops == TabStops::one)
        group->setProperty(oneStopProperty, true);
}

bool KeyboardNavigation::isActivationKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier)
        return false;
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

std::vector<QWidget*> KeyboardNavigation::readingOrder(const QWidget* root) { return orderedBelow(root, root); }

std::vector<QWidget*> KeyboardNavigation::tabStops(const QWidget* root)
{
    const std::vector<QWidget*> order = readingOrder(root);
    std::vector<QWidget*> stops;
    std::vector<const QWidget*> entered;
    for (QWidget* control : order) {
        const QWidget* group = oneStopGroup(control);
        if (!group) {
            stops.push_back(control);
            continue;
        }
        if (std::find(entered.begin(), entered.end(), group) != entered.end())
            continue;
        entered.push_back(group);
        std::vector<QWidget*> members;
        std::copy_if(order.begin(), order.end(), std::back_inserter(members),
                     [group](QWidget* each) { return oneStopGroup(each) == group; });
        auto stop = std::find_if(members.begin(), members.end(), holdsFocus);
        if (stop == members.end())
            stop = std::find_if(members.begin(), members.end(), isCurrent);
        stops.push_back(stop == members.end() ? members.front() : *stop);
    }
    return stops;
}

bool KeyboardNavigation::focusNext(QWidget* root, bool forward)
{
    layOutNow(root->window());
    const std::vector<QWidget*> order = tabStops(root);
    if (order.empty())
        return false;
    const auto current = std::find_if(order.begin(), order.end(), holdsFocus);
    std::ptrdiff_t next;
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    if (current == order.end())
        next = forward ? 0 : count - 1;
    else
        next = ((current - order.begin()) + (forward ? 1 : -1) + count) % count;
    order[static_cast<std::size_t>(next)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != group_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier)
        return false;
    bool forward;
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        forward = true;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        forward = false;
        break;
    default:
        return false;
    }
    // Only while a control of the group has the focus: the key came up from it.
    QWidget* focused = group_->window()->focusWidget();
    if (!focused || !group_->isAncestorOf(focused))
        return false;
    return focusNextInGroup(forward);
}

bool KeyboardNavigation::focusNextInGroup(bool forward)
{
    const std::vector<QWidget*> members = readingOrder(group_);
    const auto current = std::find_if(members.begin(), members.end(), holdsFocus);
    if (current == members.end())
        return false;
    const auto count = static_cast<std::ptrdiff_t>(members.size());
    const auto next = ((current - members.begin()) + (forward ? 1 : -1) + count) % count;
    members[static_cast<std::size_t>(next)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace solvandra
