#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"

#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace solvandra {

class MaxLabelWidth;
class RulerStore;

// The Ruler's settings form: unit, length and angle (typed and committed with Return), an angle
// slider, and the radians and calipers switches. Every control but the two fields writes the store
// as it changes. The length field edits points whatever the unit; the angle field and the slider
// read the angle counter-clockwise (360 minus the stored angle).
class RulerSettingsView : public EnvironmentView {
public:
    RulerSettingsView(const ViewEnvironment& environment, std::shared_ptr<RulerStore> store, QWidget* parent = nullptr);
    ~RulerSettingsView() override;

    // The values the fields hold, in points and degrees.
    double editedLength() const { return editedLength_; }
    double editedAngle() const { return editedAngle_; }

    // The controls, in the order of the form.
    const std::vector<QAbstractButton*>& unitButtons() const { return unitButtons_; }
    QLineEdit* lengthField() const { return lengthField_; }
    QLineEdit* angleField() const { return angleField_; }
    QSlider* angleSlider() const { return angleSlider_; }
    QLabel* sliderMaximumLabel() const { return sliderMaximum_; }
    QCheckBox* radiansToggle() const { return radiansToggle_; }
    QCheckBox* calipersToggle() const { return calipersToggle_; }
    QLabel* lengthLabel() const { return lengthLabel_; }
    QLabel* angleLabel() const { return angleLabel_; }

    // The slider's steps per degree.
    static constexpr int sliderStepsPerDegree = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void environmentDidChange() override;

private:
    void commitLength();
    void commitAngle();
    void setEditedLength(double value);
    void setEditedAngle(double value);
    void applyColorScheme();

    std::shared_ptr<RulerStore> store_;
    double editedLength_ = 0;
    double editedAngle_ = 0;
    std::vector<QAbstractButton*> unitButtons_;
    QLabel* lengthLabel_ = nullptr;
    QLabel* angleLabel_ = nullptr;
    QLineEdit* lengthField_ = nullptr;
    QLineEdit* angleField_ = nullptr;
    QSlider* angleSlider_ = nullptr;
    QLabel* sliderMinimum_ = nullptr;
    QLabel* sliderMaximum_ = nullptr;
    QCheckBox* radiansToggle_ = nullptr;
    QCheckBox* calipersToggle_ = nullptr;
    MaxLabelWidth* labelWidth_ = nullptr;
    Cancellable lengthSubscription_;
    Cancellable angleSubscription_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
