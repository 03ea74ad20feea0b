#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"
#include "tools/frame/CustomPreset.h"

#include <functional>
#include <vector>

class QPushButton;
class QScrollArea;

namespace solvandra {

class CustomPresetCardView;
class FrameStore;
class PresetButton;
class ThemedText;

// The presets popup: the user's presets as cards, newest first, with "Create Preset...", then
// the built-in groups as rows of buttons. A click applies a preset and leaves the popup open.
class PresetsPopupView : public EnvironmentView {
public:
    static constexpr int maximumCardsWidth = 450;
    static constexpr int spacing = 8;

    PresetsPopupView(const ViewEnvironment& environment, FrameStore& store, std::function<void()> onCreatePreset,
                     QWidget* parent = nullptr);

    QPushButton* createPresetButton() const { return createButton_; }
    // "No custom presets" while there are none.
    ThemedText* emptyText() const { return emptyText_; }
    // The cards' scroll view while there are presets.
    QScrollArea* cardsView() const { return cards_; }
    std::vector<CustomPresetCardView*> cards() const;
    // The buttons of the built-in presets, in order.
    const std::vector<PresetButton*>& presetButtons() const { return presetButtons_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    QWidget* presetView(const FramePreset& preset);
    void showCards(const std::vector<CustomPreset>& presets);

    FrameStore& store_;
    std::function<void()> onCreatePreset_;
    QPushButton* createButton_;
    ThemedText* emptyText_;
    QScrollArea* cards_;
    QWidget* cardRow_ = nullptr;
    std::vector<PresetButton*> presetButtons_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
