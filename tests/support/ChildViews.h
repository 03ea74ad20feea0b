#pragma once

#include <QList>
#include <QWidget>

namespace solvandra::test {

// The views of a class below a widget, in the order findChildren gives them. findChild and
// qobject_cast need the class's own meta-object, which our views do not declare: on them they
// would take any widget for one of the class.
template <class View> QList<View*> viewsBelow(const QWidget* widget)
{
    QList<View*> views;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (auto* view = dynamic_cast<View*>(child))
            views.append(view);
    }
    return views;
}

// The first of them; nullptr when there is none.
template <class View> View* firstBelow(const QWidget* widget)
{
    const QList<View*> views = viewsBelow<View>(widget);
    return views.isEmpty() ? nullptr : views.front();
}

} // namespace solvandra::test
