/*
 * Implements the toggle. Its fill comes from the binding and from a shared State that holds the
 * flash flag, so scheduled steps can still flip the flag after the view is gone. A tap while on
 * acts at once. A tap while off sets the flash; two Clock steps of flashDuration each then clear
 * it and act, using copies of the binding and the action.
 */
#include "touchbar/TouchBarToggle.h"

#include "common/Theme.h"
#include "base/Clock.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace solvandra {

TouchBarToggle::TouchBarToggle(const ViewEnvironment& environment, Binding<bool> isOn, std::function<void()> onToggle,
                               QWidget* content, QWidget* parent)
    : TouchBarTappable(environment, parent), isOn_(std::move(isOn)), onToggle_(std::move(onToggle)), content_(content)
{
    // The view pointer lets the scheduled steps repaint; the destructor nulls it, so they stop
    // touching the view.
    state_->view = this;
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content_) {
        content_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content_, 0, Qt::AlignCenter);
    }
    if (isOn_.observe)
        observation_ = isOn_.observe([this](const bool&) { update(); });
}

TouchBarToggle::~TouchBarToggle() { state_->view = nullptr; }

QColor TouchBarToggle::fillColor() const
{
    const auto& c = colors();
    // Selected while on or while the flash shows; a disabled toggle halves the alpha, so 1.0
    // becomes 0.5.
    QColor fill = isOn() || isPressed() ? c.touchBarSelectedControl : c.touchBarControl;
    if (!environment().isEnabled)
        fill.setAlphaF(fill.alphaF() * 0.5);
    return fill;
}

QSize TouchBarToggle::sizeHint() const { return touchbar::controlSize(content_, minimumWidth); }

void TouchBarToggle::paintEvent(QPaintEvent*)
{
    touchbar::paintControl(*this, content_, fillColor(), colors().text, environment().isEnabled);
}

void TouchBarToggle::tap()
{
    if (isOn_.get()) {
        act(isOn_, onToggle_);
        return;
    }
    // Turning on shows a short flash first, then acts.
    invertPressed(state_);
    // Copies rather than this: the scheduled lambdas must not reach through a toggle that may have
    // been destroyed.
    auto state = state_;
    auto isOn = isOn_;
    auto onToggle = onToggle_;
    Clock::shared().schedule(flashDuration, [state, isOn, onToggle] {
        invertPressed(state);
        // The second step is scheduled only when the first runs, so acting lands 0.1 + 0.1 = 0.2
        // second after the tap.
        Clock::shared().schedule(flashDuration, [isOn, onToggle] { act(isOn, onToggle); });
    });
}

void TouchBarToggle::invertPressed(const std::shared_ptr<State>& state)
{
    state->isPressed = !state->isPressed;
    if (state->view)
        state->view->update();
}

void TouchBarToggle::act(const Binding<bool>& isOn, const std::function<void()>& onToggle)
{
    // onToggle takes precedence; the binding is inverted only when no action was given.
    if (onToggle)
        onToggle();
    else
        isOn.set(!isOn.get());
}

} // namespace solvandra
