#pragma once

#include "common/Binding.h"
#include "touchbar/TouchBarTappable.h"
#include "base/Cancellable.h"

#include <functional>
#include <memory>

namespace solvandra {

// A pressable button that shows an on or off state: the selected fill while on or while its
// press flash shows, the resting fill otherwise. A tap on a toggle that is on acts at once; a tap
// on one that is off flashes for 0.1 second and acts 0.2 second after the tap. Acting runs
// onToggle when given, else inverts isOn. Each tap schedules its own steps with the binding and
// the action as they were, and they run even if the toggle has gone meanwhile.
class TouchBarToggle final : public TouchBarTappable {
public:
    static constexpr double flashDuration = 0.1;
    static constexpr int minimumWidth = 30;

    TouchBarToggle(const ViewEnvironment& environment, Binding<bool> isOn, std::function<void()> onToggle,
                   QWidget* content, QWidget* parent = nullptr);
    ~TouchBarToggle() override;

    bool isOn() const { return isOn_.get(); }
    // True while the press flash shows.
    bool isPressed() const { return state_->isPressed; }
    QWidget* content() const { return content_; }
    QColor fillColor() const;

    // What a single touch does.
    void tap() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the scheduled steps may touch: the flash flag, and the view while it lives.
    struct State {
        bool isPressed = false;
        TouchBarToggle* view = nullptr;
    };
    static void invertPressed(const std::shared_ptr<State>& state);
    static void act(const Binding<bool>& isOn, const std::function<void()>& onToggle);

    Binding<bool> isOn_;
    std::function<void()> onToggle_;
    QWidget* content_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    Cancellable observation_;
};

} // namespace solvandra
