/*
 * Keeps the widest visible width among the labels handed to measure(): each label is held by a
 * guarded pointer and watched, and any resize, show or hide of one of them recomputes the maximum
 * from scratch.
 */
#include "common/MaxLabelWidth.h"

#include <QEvent>
#include <QWidget>

namespace solvandra {

void MaxLabelWidth::reduce(double& value, double next)
{
    if (next >= value)
        value = next;
}

void MaxLabelWidth::update(const Binding<std::optional<double>>& width, double value) { width.set(value); }

MaxLabelWidth::MaxLabelWidth(QObject* parent) : QObject(parent) {}

void MaxLabelWidth::measure(QWidget* label)
{
    if (!label)
        return;
    labels_.emplace_back(label);
    label->installEventFilter(this);
    recombine();
}

bool MaxLabelWidth::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        recombine();
        break;
    default:
        break;
    }
    // Returning false lets the label still handle its own resize, show and hide.
    return false;
}

void MaxLabelWidth::recombine()
{
    double value = defaultValue;
    for (const auto& label : labels_) {
        if (label && label->isVisible()) // a label not yet shown has not been laid out
            reduce(value, label->width());
    }
    // Assigning only on a real change keeps width_'s listeners from hearing the same value again;
    // a hidden or destroyed label drops out, so the maximum can also shrink.
    if (value != width_.get())
        width_ = value;
}

} // namespace solvandra
