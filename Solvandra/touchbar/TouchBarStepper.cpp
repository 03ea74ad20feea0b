/*
 * Steppers show a value between a minus and a plus button, with a unit text beneath the value. The
 * buttons run the caller's actions and never write the binding themselves. The texts read the
 * binding through closures and are refreshed with the rest of the tree on the pass after the
 * binding reports a change.
 */
#include "touchbar/TouchBarStepper.h"

#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdio>

namespace solvandra {

TouchBarStepper::TouchBarStepper(const ViewEnvironment& environment, Binding<double> value,
                                 std::function<void()> decrementAction, std::function<void()> incrementAction,
                                 std::function<QString(double)> unitString, QWidget* parent)
    : EnvironmentView(environment, parent),
      value_(std::move(value)),
      unitString_(std::move(unitString)),
      nextPassRefresh_(this, [this] { touchbar::refreshTree(this); })
{
    const ViewEnvironment env = this->environment();
    decrement_ = new TouchBarButton(env, new touchbar::Text("-", 4), std::move(decrementAction));
    increment_ = new TouchBarButton(env, new touchbar::Text("+", 4), std::move(incrementAction));
    decrement_->setAccessibleName("-");
    increment_->setAccessibleName("+");

    auto* column = new QWidget;
    // Mouse events pass through the text column to the stepper beneath.
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    // Given as functions, so each refresh reads the current value again.
    texts->addWidget(new touchbar::Text([this] { return valueText(); }), 0, Qt::AlignHCenter);
    texts->addWidget(new touchbar::Text([this] { return unitText(); }, 0, touchbar::smallFontSize), 0,
                     Qt::AlignHCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(decrement_, 0, Qt::AlignVCenter);
    row->addWidget(column, 0, Qt::AlignVCenter);
    row->addWidget(increment_, 0, Qt::AlignVCenter);
    setFixedHeight(touchbar::height);

    // refresh only schedules, so the new value is read on the next pass, once it is stored.
    if (value_.observe)
        observation_ = value_.observe([this](const double&) { refresh(); });
}

QString TouchBarStepper::valueText() const
{
    // printf's own rounding: 0.5 shows "0", 1.5 shows "2".
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value_.get());
    return QString::fromLatin1(text);
}

// Empty when no unit function was given.
QString TouchBarStepper::unitText() const { return unitString_ ? unitString_(value_.get()) : QString(); }

void TouchBarStepper::refresh() { nextPassRefresh_.schedule(); }

} // namespace solvandra
