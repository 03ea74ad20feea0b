#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"
#include "tools/frame/FrameSheet.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace solvandra {

class ButtonContainer;
class FrameStore;

// The recording dialog: quality, frames per second (5 to 30 in steps of 5), pointer, clicks and
// opening the movie, then Cancel and Apply. It edits the store's recording options in place, so
// what the user set is still there the next time it opens.
class ConfigureRecordingView : public EnvironmentView {
public:
    static constexpr int frameRateStep = 5;
    static constexpr int lowestFrameRate = 5;
    static constexpr int highestFrameRate = 30;

    ConfigureRecordingView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent = nullptr);
    ~ConfigureRecordingView() override;

    QComboBox* qualityPicker() const { return quality_; }
    QSlider* frameRateSlider() const { return slider_; }
    // The frames per second as a whole number, in bold.
    QLabel* frameRateValue() const { return frameRate_; }
    QLabel* sliderMinimumLabel() const { return minimumLabel_; }
    QLabel* sliderMaximumLabel() const { return maximumLabel_; }
    QCheckBox* captureMouseToggle() const { return captureMouse_; }
    QCheckBox* captureClicksToggle() const { return captureClicks_; }
    QCheckBox* openRecordingToggle() const { return openRecording_; }
    QPushButton* cancelButton() const { return cancel_; }
    ButtonContainer* applyButton() const { return apply_; }

    // The frames per second a slider position stands for, and back.
    static double framesPerSecond(int sliderPosition);
    static int sliderPosition(double framesPerSecond);

    void cancel();
    void apply();

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    void showConfiguration();

    FrameStore& store_;
    QLabel* qualityLabel_;
    QComboBox* quality_;
    QLabel* frameRateLabel_;
    QLabel* frameRate_;
    QLabel* minimumLabel_;
    QSlider* slider_;
    QLabel* maximumLabel_;
    QCheckBox* captureMouse_;
    QCheckBox* captureClicks_;
    QCheckBox* openRecording_;
    QPushButton* cancel_;
    ButtonContainer* apply_;
    bool showing_ = false;
    std::vector<Cancellable> subscriptions_;
};

// The sheet of the recording dialog. Escape and Ctrl+period cancel.
class ConfigureRecordingSheet : public FrameSheet {
public:
    ConfigureRecordingSheet(const ViewEnvironment& environment, FrameStore& store, QWidget* frameWindow);

    ConfigureRecordingView* view() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ConfigureRecordingView* view_;
};

} // namespace solvandra
