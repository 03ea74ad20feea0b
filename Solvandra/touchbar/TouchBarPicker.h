#pragma once

#include "common/Binding.h"
#include "common/EnvironmentView.h"
#include "platform/Cancellable.h"

#include <QString>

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

} // namespace solvandra
