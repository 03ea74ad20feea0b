/*
 * Builds the Ruler's bar row: a "0" label, the angle slider, the degrees/radians switch and the
 * unit picker, each bound straight to the shared store. It also converts between the stored
 * clockwise angle and the slider's counter-clockwise reading. Controls are made first; only then
 * does the view follow the store's change signal, which the destructor stops.
 */
#include "tools/ruler/RulerTouchBarView.h"

#include "tools/ruler/RulerStore.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarPicker.h"
#include "touchbar/TouchBarSlider.h"
#include "touchbar/TouchBarSwitch.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace solvandra {

double RulerTouchBarView::sliderValue(double angle)
{
    // std::remainder lands in [-180, 180]: for angle 90, 360 - 90 = 270 gives -90, then lifted to
    // 270.
    double r = std::remainder(360 - angle, 360);
    if (r < 0)
        r += 360;
    // fabs turns a -0 into 0; angle 720 gives remainder(-360, 360) = -0.
    return std::fabs(r);
}

// Slider 270 gives 90, and slider 0 gives 360.
double RulerTouchBarView::angle(double sliderValue) { return 360 - sliderValue; }

RulerTouchBarView::RulerTouchBarView(std::shared_ptr<RulerStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const ViewEnvironment env = environment();
    // Each binding below captures its own copy of the shared_ptr.
    auto owner = store_;
    auto* row = makeRow(4);
    row->addWidget(new touchbar::Text("0"), 0, Qt::AlignVCenter);

    slider_ = new TouchBarSlider(env,
                                 binding<double>([owner] { return sliderValue(owner->angle.get()); },
                                                 [owner](const double& value) { owner->angle = angle(value); }),
                                 0, 360, 160);
    slider_->setAccessibleName("Angle");
    row->addWidget(slider_, 0, Qt::AlignVCenter);

    radians_ =
        new TouchBarSwitch(env, bindingTo(owner, owner->showInRadians), new touchbar::Text(QString::fromUtf8("360°")),
                           new touchbar::Text(QString::fromUtf8("2π")));
    radians_->setAccessibleName("Radians");
    row->addWidget(radians_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 32);

    const auto units = allCases<UnitType>();
    // The selection picks from units by position, so these labels must stay in
    // allCases<UnitType>() order.
    units_ = new TouchBarPicker(env, {"px", "in", "cm", "mm"}, caseSelection(owner, owner->unit, units));
    units_->setAccessibleName("Unit");
    row->addWidget(units_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
}

RulerTouchBarView::~RulerTouchBarView() { stopFollowing(); }

} // namespace solvandra
