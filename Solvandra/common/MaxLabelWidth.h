#pragma once

#include "common/Binding.h"
#include "base/Published.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class QWidget;

namespace solvandra {

// Lets a column of labels share the width of its widest label: each measured label reports its
// laid-out width, the reports combine to their maximum, and users size their labels with it.
class MaxLabelWidth : public QObject {
public:
    static constexpr double defaultValue = 0;

    // Combines the next report into the current value: the larger of the two.
    static void reduce(double& value, double next);
    // Stores a combined width into the user's optional width.
    static void update(const Binding<std::optional<double>>& width, double value);

    explicit MaxLabelWidth(QObject* parent = nullptr);

    // Measures `label` from now on: its width is reported whenever it is laid out anew. The label
    // keeps its own layout.
    void measure(QWidget* label);

    // The combined maximum of the measured labels (0 when none is measured); announced again
    // whenever it changes.
    const Published<double>& width() const { return width_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recombine();

    std::vector<QPointer<QWidget>> labels_;
    Published<double> width_{defaultValue};
};

} // namespace solvandra
