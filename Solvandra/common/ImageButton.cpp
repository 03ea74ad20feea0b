/*
 * Builds an image button by handing the shared container a template image view. Its tint is the
 * theme's icon colour while enabled and the fixed disabled grey otherwise.
 */
#include "common/ImageButton.h"

#include "common/TemplateImageView.h"
#include "common/Theme.h"

namespace solvandra {

namespace {

// Given to the view as a function of the environment, not as a fixed colour.
QColor iconTint(const ViewEnvironment& environment)
{
    return environment.isEnabled ? environment.theme->color()->icon : ImageButton::disabledColor();
}

} // namespace

ImageButton::ImageButton(const ViewEnvironment& environment, const QString& name, std::function<void()> action,
                         QColor baseColor, bool isSelected, QWidget* parent)
    : ButtonContainer(environment, new TemplateImageView(environment, name, iconTint), std::move(action), isSelected,
                      baseColor, parent),
      image_(static_cast<TemplateImageView*>(content()))
{
}

} // namespace solvandra
