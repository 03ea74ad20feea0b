/*
 * Filters the events of a widget and of each ancestor up to its window. It calls back on a move,
 * resize, show or hide of any of them, and walks the chain again when one gets a new parent.
 */
#include "common/GeometryWatcher.h"

#include <QEvent>

namespace solvandra {

GeometryWatcher::GeometryWatcher(QWidget* widget, std::function<void()> changed)
    : QObject(widget), widget_(widget), changed_(std::move(changed))
{
    watchAncestors();
}

void GeometryWatcher::watchAncestors()
{
    // Uses QPointer so that ancestors already destroyed are skipped.
    for (const auto& w : watched_) {
        if (w)
            w->removeEventFilter(this);
    }
    watched_.clear();
    // The walk stops at the window, so moving the window's own parent is not watched.
    for (QWidget* w = widget_; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        watched_.emplace_back(w);
    }
}

bool GeometryWatcher::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        changed_();
        break;
    default:
        break;
    }
    // Returning false lets every event go on to the watched widget.
    return false;
}

} // namespace solvandra
