/*
 * Gives a view its own box layout with no margins, the given spacing and leading alignment; the
 * column packs from the top and the row centres its children vertically.
 */
#include "common/BoxLayouts.h"

namespace solvandra {

QVBoxLayout* column(QWidget* view, int spacing)
{
    // Passing the view to the constructor installs this layout as the view's layout.
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return layout;
}

QHBoxLayout* row(QWidget* view, int spacing)
{
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return layout;
}

} // namespace solvandra
