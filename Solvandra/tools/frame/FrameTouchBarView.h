#pragma once

#include "touchbar/TouchBarItemView.h"

#include <QString>

#include <functional>
#include <memory>

namespace solvandra {

class FrameStore;
class ScreenRecorder;
class TouchBarButton;
class TouchBarPicker;
class TouchBarStepper;
class TouchBarToggle;

// The Frame's bar item: the mode; the columns and rows steppers in grid mode or the divisions
// stepper in golden-grid mode; the snapshot button and the record toggle with the elapsed time.
// The steppers go through the Frame's actions, so they obey the same limits and recording lock as
// the keyboard; the mode picker writes the mode directly.
class FrameTouchBarView final : public TouchBarItemView {
public:
    FrameTouchBarView(std::shared_ptr<FrameStore> store, ScreenRecorder& recorder, QWidget* parent = nullptr);
    ~FrameTouchBarView() override;

    // The unit word of a stepper: the singular for exactly 1, the plural for every other value.
    static QString unitWord(double value, const QString& singular, const QString& plural);

    TouchBarPicker* modePicker() const { return modes_; }
    TouchBarStepper* columnsStepper() const { return columns_; }
    TouchBarStepper* rowsStepper() const { return rows_; }
    TouchBarStepper* divisionsStepper() const { return divisions_; }
    TouchBarButton* snapshotButton() const { return snapshot_; }
    TouchBarToggle* recordToggle() const { return record_; }
    // The text beside the record image: the elapsed time while recording, nothing otherwise.
    QString recordText() const;

protected:
    void refresh() override;

private:
    std::shared_ptr<FrameStore> store_;
    ScreenRecorder& recorder_;
    TouchBarPicker* modes_;
    QWidget* gridSteppers_;
    TouchBarStepper* columns_;
    TouchBarStepper* rows_;
    TouchBarStepper* divisions_;
    TouchBarButton* snapshot_;
    TouchBarToggle* record_;
};

} // namespace solvandra
