#pragma once

#include "common/Binding.h"
#include "common/ButtonContainer.h"

namespace solvandra {

class TemplateImageView;

// How a toggle draws: its label in the shared button container, selected while on; a click flips
// the state. The drawing takes its colours from the container; activeColor is kept for users
// that want the accent of the moment.
struct ToggleButtonStyle {
    QColor activeColor;
};

// A bundle image drawn as a template in the theme's icon colour, as a toggle bound to the user's
// flag: filled with the selection colour while on.
class ImageToggleButton : public ButtonContainer {
public:
    ImageToggleButton(const ViewEnvironment& environment, Binding<bool> isOn, const QString& name,
                      QWidget* parent = nullptr);

    bool isOn() const { return isOn_.get(); }
    TemplateImageView* image() const { return image_; }
    // The style this toggle is drawn with: primary in the active window, secondaryControl otherwise.
    ToggleButtonStyle style() const;

    // Reads the bound flag again (for bindings that do not announce their changes).
    void refresh();

private:
    void toggle();

    Binding<bool> isOn_;
    TemplateImageView* image_;
    Cancellable observation_;
};

} // namespace solvandra
