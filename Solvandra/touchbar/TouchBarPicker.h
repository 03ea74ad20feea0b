#pragma once

#include "common/Binding.h"
#include "common/EnvironmentView.h"
#include "base/Cancellable.h"
#include "base/Published.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace solvandra {

// A segmented picker: one titled segment per choice, the chosen one on the selected fill. Tapping
// a segment chooses it at once.
class TouchBarPicker final : public EnvironmentView {
public:
    static constexpr int segmentPadding = 10;

    TouchBarPicker(const ViewEnvironment& environment, std::vector<QString> titles, Binding<int> selection,
                   QWidget* parent = nullptr);

    const std::vector<QString>& titles() const { return titles_; }
    int selectedIndex() const { return selection_.get(); }
    // Where segment i lies in the picker; empty for another index.
    QRect segmentRect(int index) const;
    // What a tap on segment i does.
    void select(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int segmentWidth(int index) const;
    int segmentAt(QPoint point) const;

    std::vector<QString> titles_;
    Binding<int> selection_;
    int pressed_ = -1;
    Cancellable observation_;
};

// The selection of a picker with one segment per case, in order, over a published property of a
// store that the binding keeps alive.
template <class E, class Owner>
Binding<int> caseSelection(std::shared_ptr<Owner> owner, Published<E>& value, std::vector<E> cases)
{
    Published<E>* source = &value;
    return Binding<int>{
        [owner, source, cases] { return int(std::find(cases.begin(), cases.end(), source->get()) - cases.begin()); },
        [owner, source, cases](const int& index) { source->set(cases[std::size_t(index)]); },
        {}};
}

} // namespace solvandra
