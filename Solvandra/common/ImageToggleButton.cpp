/*
 * Binds a container toggle to a boolean binding. The selected state starts from the binding and
 * follows its announcements when it has an observer. A click writes the flipped value back and
 * reads it again.
 */
#include "common/ImageToggleButton.h"

#include "common/TemplateImageView.h"
#include "common/Theme.h"

namespace solvandra {

ImageToggleButton::ImageToggleButton(const ViewEnvironment& environment, Binding<bool> isOn, const QString& name,
                                     QWidget* parent)
    : ButtonContainer(
        environment,
        // The icon keeps the icon colour also while disabled; the container halves it.
        new TemplateImageView(environment, name, [](const ViewEnvironment& e) { return e.theme->color()->icon; }), {},
        isOn.get(), Qt::transparent, parent),
      isOn_(std::move(isOn)),
      image_(static_cast<TemplateImageView*>(content()))
{
    // Set after construction, because toggle reads isOn_, which is initialised only after the base
    // class.
    setAction([this] { toggle(); });
    if (isOn_.observe)
        observation_ = isOn_.observe([this](const bool& on) { setSelected(on); });
}

// The active colour is the container's selection colour.
ToggleButtonStyle ImageToggleButton::style() const { return ToggleButtonStyle{selectionColor()}; }

void ImageToggleButton::refresh() { setSelected(isOn_.get()); }

void ImageToggleButton::toggle()
{
    isOn_.set(!isOn_.get());
    // Reads the value back so the selection updates even when the binding does not announce the
    // change.
    refresh();
}

} // namespace solvandra
