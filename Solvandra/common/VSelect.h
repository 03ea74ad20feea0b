#pragma once

#include "common/Binding.h"
#include "common/EnvironmentView.h"

#include <functional>
#include <vector>

class QVBoxLayout;

namespace solvandra {

class ButtonContainer;

// The rows of a vertical single-selection list, addressed by position; VSelect adds the elements.
class VSelectRows : public EnvironmentView {
public:
    static constexpr int rowSpacing = 4;
    static constexpr int rowBottomPadding = 4;

    int rowCount() const { return static_cast<int>(rows_.size()); }
    ButtonContainer* row(int index) const;

protected:
    VSelectRows(const ViewEnvironment& environment, Qt::Alignment alignment, QWidget* parent);
    void addRow(QWidget* content, std::function<void()> action);
    void markRows(const std::function<bool(int)>& isSelected);

private:
    Qt::Alignment alignment_;
    QVBoxLayout* layout_;
    std::vector<ButtonContainer*> rows_;
};

// A vertical list that shows one row per element, marks the rows equal to the bound selection and
// writes an element into the selection when its row is clicked. Rows are the user's views in the
// shared button container, aligned left, centred or right.
template <class Element> class VSelect : public VSelectRows {
public:
    using Content = std::function<QWidget*(const Element&)>;

    VSelect(const ViewEnvironment& environment, Binding<Element> selection, std::vector<Element> items,
            Qt::Alignment alignment, Content content, QWidget* parent = nullptr)
        : VSelectRows(environment, alignment, parent), selection_(std::move(selection)), items_(std::move(items))
    {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            addRow(content(items_[i]), [this, i] {
                selection_.set(items_[i]);
                refresh();
            });
        }
        if (selection_.observe)
            observation_ = selection_.observe([this](const Element& selected) { mark(selected); });
        else
            refresh();
    }

    const std::vector<Element>& items() const { return items_; }

    // Marks the rows again from the bound selection (for bindings that do not announce changes).
    void refresh() { mark(selection_.get()); }

private:
    void mark(const Element& selected)
    {
        markRows([&](int index) { return items_[static_cast<std::size_t>(index)] == selected; });
    }

    Binding<Element> selection_;
    std::vector<Element> items_;
    Cancellable observation_;
};

} // namespace solvandra
