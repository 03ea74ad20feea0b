/*
 * Sliders map a double range onto an integer QSlider at stepsPerUnit positions per unit. User
 * moves go from valueChanged into the binding, and binding changes come back on the next pass
 * through refresh. refresh sets the slider under the updating_ flag, so that echo is not written
 * back. TouchSlider makes a press off the knob jump to the pressed spot.
 */
#include "touchbar/TouchBarSlider.h"

#include "common/ColorScheme.h"
#include "common/Theme.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// A touch puts the knob where it lands, then drags it from there.
class TouchSlider final : public QSlider {
public:
    TouchSlider() : QSlider(Qt::Horizontal) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // A press on the knob is left to QSlider alone, which drags it.
        if (event->button() == Qt::LeftButton && !knob().contains(event->position().toPoint())) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            const int half = knob().width() / 2;
            // Measured from the groove start plus half a knob, over the groove width less one
            // knob: with the groove at x 0 and 200 px wide, a 20 px knob and a press at x 110,
            // that is 100 of 180.
            setValue(QStyle::sliderValueFromPosition(
                minimum(), maximum(), int(event->position().x()) - groove.x() - half, groove.width() - 2 * half));
        }
        // The base handler then grabs the knob, now under the pointer, so the drag goes on from
        // there.
        QSlider::mousePressEvent(event);
    }

private:
    QRect knob() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

} // namespace

TouchBarSlider::TouchBarSlider(const ViewEnvironment& environment, Binding<double> value, double minimum,
                               double maximum, int width, const QString& minimumLabel, const QString& maximumLabel,
                               QWidget* parent)
    : EnvironmentView(environment, parent), value_(std::move(value)), minimum_(minimum), maximum_(maximum)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    slider_ = new TouchSlider;
    slider_->setFocusPolicy(Qt::NoFocus);
    slider_->setFixedWidth(width);
    // Example: a range of 0 to 2 gives positions 0 to 2000.
    slider_->setRange(int(std::lround(minimum * stepsPerUnit)), int(std::lround(maximum * stepsPerUnit)));
    if (!minimumLabel.isEmpty())
        row->addWidget(new touchbar::Text(minimumLabel), 0, Qt::AlignVCenter);
    row->addWidget(slider_, 0, Qt::AlignVCenter);
    if (!maximumLabel.isEmpty())
        row->addWidget(new touchbar::Text(maximumLabel), 0, Qt::AlignVCenter);
    setFixedHeight(touchbar::height);

    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // Suppressed while refresh sets the slider, so showing the value does not write it back.
        if (!updating_)
            value_.set(double(position) / stepsPerUnit);
    });
    if (value_.observe) {
        observation_ = value_.observe([this](const double&) { nextPassRefresh_.schedule(); });
    }
    slider_->setPalette(colorSchemePalette(colors()));
    // Takes the initial position from the current value.
    refresh();
}

void TouchBarSlider::slide(double to)
{
    // Clamped, then rounded: slide(0.1234) puts the slider at 123, and valueChanged writes 0.123.
    slider_->setValue(int(std::lround(std::clamp(to, minimum_, maximum_) * stepsPerUnit)));
}

void TouchBarSlider::refresh()
{
    const double value = std::clamp(value_.get(), minimum_, maximum_);
    // A NaN passes std::clamp unchanged and cannot be rounded, so it shows as the slider's
    // minimum.
    const int position = std::isfinite(value) ? int(std::lround(value * stepsPerUnit)) : slider_->minimum();
    // Skipping an unchanged position avoids a needless valueChanged.
    if (slider_->value() == position)
        return;
    updating_ = true;
    slider_->setValue(position);
    updating_ = false;
}

void TouchBarSlider::environmentDidChange()
{
    // The palette is updated before the base class handles the change.
    slider_->setPalette(colorSchemePalette(colors()));
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
