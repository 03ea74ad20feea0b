/*
 * Row storage and marking for VSelect. addRow wraps each content view in a ButtonContainer inside
 * its own padded sub-layout, in adding order, so a row's index is its position in rows_. markRows
 * asks the predicate once per index and sets each row's selected state.
 */
#include "common/VSelect.h"

#include "common/ButtonContainer.h"
#include "common/KeyboardNavigation.h"

#include <QVBoxLayout>

namespace solvandra {

VSelectRows::VSelectRows(const ViewEnvironment& environment, Qt::Alignment alignment, QWidget* parent)
    : EnvironmentView(environment, parent), alignment_(alignment), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(rowSpacing);
    // The arrow keys go from row to row.
    new KeyboardNavigation(this, KeyboardNavigation::TabStops::one);
}

ButtonContainer* VSelectRows::row(int index) const
{
    // Out-of-range indices give null.
    return index >= 0 && index < rowCount() ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

void VSelectRows::addRow(QWidget* content, std::function<void()> action)
{
    auto* row = new ButtonContainer(environment(), content, std::move(action));
    auto* padded = new QVBoxLayout;
    // Together with the 4-point spacing, this puts 8 points between neighbouring rows.
    padded->setContentsMargins(0, 0, 0, rowBottomPadding);
    padded->addWidget(row, 0, alignment_);
    layout_->addLayout(padded);
    rows_.push_back(row);
}

void VSelectRows::markRows(const std::function<bool(int)>& isSelected)
{
    for (int i = 0; i < rowCount(); ++i)
        rows_[static_cast<std::size_t>(i)]->setSelected(isSelected(i));
}

} // namespace solvandra
