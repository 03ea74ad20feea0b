#pragma once

#include "common/EnvironmentView.h"
#include "tools/frame/CustomPreset.h"

namespace solvandra {

class DeleteButton;
class FrameStore;
class PresetButton;

// One saved preset in the presets popup: a button with the preset's name, its mode and what it
// applies, and a delete control in the top right corner while the pointer is over the card.
class CustomPresetCardView : public EnvironmentView {
public:
    static constexpr int maximumWidth = 120;

    CustomPresetCardView(const ViewEnvironment& environment, CustomPreset preset, FrameStore& store,
                         QWidget* parent = nullptr);

    const CustomPreset& preset() const { return preset_; }
    PresetButton* button() const { return button_; }
    DeleteButton* deleteButton() const { return delete_; }
    bool isHovering() const { return isHovering_; }

    // The description's lines of a preset: a group's items, one line each; any other preset's title.
    static QStringList descriptionLines(const FramePreset& preset);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDeleteButton();

    CustomPreset preset_;
    FrameStore& store_;
    PresetButton* button_;
    DeleteButton* delete_;
    bool isHovering_ = false;
};

} // namespace solvandra
