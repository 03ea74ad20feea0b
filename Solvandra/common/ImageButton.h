#pragma once

#include "common/ButtonContainer.h"

namespace solvandra {

class TemplateImageView;

// A bundle image drawn as a template in the theme's icon colour (grey while disabled), in the
// shared button container.
class ImageButton : public ButtonContainer {
public:
    ImageButton(const ViewEnvironment& environment, const QString& name, std::function<void()> action,
                QColor baseColor = Qt::transparent, bool isSelected = false, QWidget* parent = nullptr);

    TemplateImageView* image() const { return image_; }

    // The platform's standard grey of disabled icons.
    static QColor disabledColor() { return QColor::fromRgbF(0.5, 0.5, 0.5); }

private:
    TemplateImageView* image_;
};

} // namespace solvandra
