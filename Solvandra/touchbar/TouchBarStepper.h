#pragma once

#include "common/Binding.h"
#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

#include <functional>

namespace solvandra {

class TouchBarButton;

// A minus button, the value as a whole number with its unit word below it, and a plus button.
// The stepper only reads the value: its buttons run the actions, which are expected to change it.
class TouchBarStepper final : public EnvironmentView {
public:
    static constexpr int spacing = 6;

    TouchBarStepper(const ViewEnvironment& environment, Binding<double> value, std::function<void()> decrementAction,
                    std::function<void()> incrementAction, std::function<QString(double)> unitString,
                    QWidget* parent = nullptr);

    // The number shown ("%.0f") and the unit under it.
    QString valueText() const;
    QString unitText() const;
    TouchBarButton* decrementButton() const { return decrement_; }
    TouchBarButton* incrementButton() const { return increment_; }

    // Reads the value again, on the next pass (the binding tells before the value is stored).
    void refresh();

private:
    Binding<double> value_;
    std::function<QString(double)> unitString_;
    TouchBarButton* decrement_;
    TouchBarButton* increment_;
    NextPassRefresh nextPassRefresh_;
    Cancellable observation_;
};

} // namespace solvandra
