/*
 * Paints a rounded bar button whose fill follows the held state and the environment's enabled
 * flag. It runs its action when a tap completes while enabled.
 */
#include "touchbar/TouchBarButton.h"

#include "common/Theme.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace solvandra {

TouchBarButton::TouchBarButton(const ViewEnvironment& environment, QWidget* content, std::function<void()> action,
                               QWidget* parent)
    : TouchBarTappable(environment, parent), content_(content), action_(std::move(action))
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content_) {
        // The content ignores the mouse, so presses land on the button itself.
        content_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content_, 0, Qt::AlignCenter);
    }
}

QColor TouchBarButton::fillColor() const
{
    const auto& c = colors();
    QColor fill = isHeld() ? c.touchBarSelectedControl : c.touchBarControl;
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.5);
    return fill;
}

void TouchBarButton::tap()
{
    if (isEnabled() && action_)
        action_();
}

// The width is the content's preferred width but at least 30 points; the height is the bar's.
QSize TouchBarButton::sizeHint() const { return touchbar::controlSize(content_, minimumWidth); }

void TouchBarButton::paintEvent(QPaintEvent*)
{
    touchbar::paintControl(*this, content_, fillColor(), colors().text, isEnabled());
}

} // namespace solvandra
