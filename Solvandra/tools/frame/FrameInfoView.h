#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"
#include "platform/KeyEvent.h"

#include <QPointer>

#include <vector>

class QComboBox;

namespace solvandra {

class ButtonContainer;
class FrameStore;
class ImageButton;
class PresetsPopupView;
class ScreenRecorder;
class TemplateImageView;
class ThemedText;
class TooltipModifier;

// The Frame's information panel: the snapshot, record and preset buttons, the frame's size and
// aspect ratio, then the mode and the values of the mode. While the recorder records, the record
// button is the Stop button with the elapsed time. It is disabled while a Frame dialog is open.
class FrameInfoView : public EnvironmentView {
public:
    static constexpr int padding = 4;

    // The recorder is the application's shared one, unless a test gives another.
    FrameInfoView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent = nullptr,
                  ScreenRecorder* recorder = nullptr);
    ~FrameInfoView() override;

    // "400 X 300": width and height truncated to whole points.
    static QString sizeText(double width, double height);
    // Three decimals.
    static QString aspectText(double ratio);

    ImageButton* snapshotButton() const { return snapshot_; }
    ButtonContainer* recordButton() const { return record_; }
    // The record button's image ("start-video" or "stop-video"), its elapsed time (shown only
    // while recording) and its tooltip.
    TemplateImageView* recordImage() const { return recordImage_; }
    ThemedText* elapsedLabel() const { return elapsed_; }
    QString recordToolTip() const;
    ImageButton* presetsButton() const { return presets_; }
    ThemedText* sizeLabel() const { return size_; }
    ThemedText* aspectLabel() const { return aspect_; }
    QComboBox* modePicker() const { return modePicker_; }
    // The values row of the mode shown: "Rows:", rows, "Columns:", ... or "Divisions:", ... "Corner:", ...
    std::vector<ThemedText*> valueTexts() const;

    // The snapshot button's action with the modifiers held: Option (Alt) saves a file, Shift
    // includes the grid.
    void takeSnapshot(ModifierFlags flags);

    bool isShowingPresets() const { return popover_ != nullptr; }
    void setShowingPresets(bool showing);
    PresetsPopupView* presetsPopup() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    void refresh();

    FrameStore& store_;
    ScreenRecorder& recorder_;
    const ViewEnvironment given_;
    ImageButton* snapshot_;
    ButtonContainer* record_;
    TemplateImageView* recordImage_;
    QWidget* elapsedHolder_;
    ThemedText* elapsed_;
    TooltipModifier* recordTooltip_;
    ImageButton* presets_;
    ThemedText* size_;
    ThemedText* aspect_;
    QComboBox* modePicker_;
    QWidget* gridValues_;
    QWidget* goldenValues_;
    ThemedText* rows_;
    ThemedText* columns_;
    ThemedText* gutter_;
    ThemedText* divisions_;
    ThemedText* corner_;
    QPointer<QWidget> popover_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
