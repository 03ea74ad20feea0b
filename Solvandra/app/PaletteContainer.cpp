/*
 * Keeps exactly one PaletteView inside a fixed-size layout and swaps it for a new one on each
 * distinct layout value the store publishes, so the palette's arrangement is always built for a
 * single orientation.
 */
#include "app/PaletteContainer.h"

#include "app/PaletteView.h"

#include <QVBoxLayout>

namespace solvandra {

PaletteContainer::PaletteContainer(ToolBoxStore& store, QWidget* parent) : QWidget(parent), store_(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The fixed-size constraint makes the container take the size of whichever view it holds, so
    // it shrinks or grows with each rebuild.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Layout values arrive before the store holds them: build from the delivered value.
    subscriptions_.push_back(
        store_.layout.publisher().removeDuplicates().sink([this](PaletteLayoutType layout) { rebuild(layout); }));
}

PaletteContainer::~PaletteContainer() = default;

void PaletteContainer::rebuild(PaletteLayoutType layout)
{
    if (view_) {
        // Hidden at once so it vanishes from screen now, while deleteLater waits for the event
        // loop to free it.
        view_->hide();
        view_->deleteLater();
    }
    view_ = new PaletteView(store_, layout, this);
    this->layout()->addWidget(view_);
}

} // namespace solvandra
