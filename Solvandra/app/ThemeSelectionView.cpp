/*
 * Builds the theme popover's row: one toggle per colour theme and a Light and a Dark toggle, each
 * bound to the shared theme through a getter and a setter. Every setter writes its choice and then
 * calls updateColor, so the change shows at once. The colour toggles go in one group and the mode
 * toggles in another.
 */
#include "app/ThemeSelectionView.h"

#include "common/Theme.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarToggle.h"

#include <QHBoxLayout>

namespace solvandra {

namespace {

// The mode toggles: writing true chooses the mode, false the other one.
Binding<bool> modeBinding(Theme* theme, InterfaceMode mode)
{
    // Writing false picks the other mode, so turning Light off selects Dark; the getter only
    // compares the current mode with this toggle's own.
    const InterfaceMode other = mode == InterfaceMode::light ? InterfaceMode::dark : InterfaceMode::light;
    return binding<bool>([theme, mode] { return theme->mode().get() == mode; },
                         [theme, mode, other](const bool& on) {
                             theme->setMode(on ? mode : other);
                             theme->updateColor();
                         });
}

} // namespace

ThemeSelectionView::ThemeSelectionView(QWidget* parent) : TouchBarItemView(parent)
{
    const ViewEnvironment env = environment();
    Theme* theme = env.theme;

    std::vector<QWidget*> colours;
    for (auto type : allCases<ColorType>()) {
        // Whatever is written, the swatch's theme is chosen.
        auto isOn = binding<bool>([theme, type] { return theme->colorType().get() == type; },
                                  [theme, type](const bool&) {
                                      theme->setColorType(type);
                                      theme->updateColor();
                                  });
        // The square's colour follows the current mode, so each swatch previews its theme in the
        // mode now shown.
        auto* square = new touchbar::Swatch([theme, type] { return colorTheme(theme->mode().get(), type).primary; },
                                            QSizeF(16, 16), 24);
        auto* toggle = new TouchBarToggle(env, std::move(isOn), nullptr, square);
        // A colour toggle shows only a square, so its accessible name is the theme's display name.
        toggle->setAccessibleName(displayName(type));
        swatches_[type] = toggle;
        colours.push_back(toggle);
    }

    const auto modeLabel = [](const QString& image, const QString& text) {
        return touchbar::row({new touchbar::Image(image, QSizeF(18, 18)), new touchbar::Text(text, 8)}, 2, 6);
    };
    light_ =
        new TouchBarToggle(env, modeBinding(theme, InterfaceMode::light), nullptr, modeLabel("light-mode", "Light"));
    light_->setAccessibleName("Light");
    dark_ = new TouchBarToggle(env, modeBinding(theme, InterfaceMode::dark), nullptr, modeLabel("dark-mode", "Dark"));
    dark_->setAccessibleName("Dark");

    auto* row = makeRow(16);
    row->addWidget(new TouchBarGroup(env, colours), 0, Qt::AlignVCenter);
    row->addWidget(new TouchBarGroup(env, {light_, dark_}), 0, Qt::AlignVCenter);
}

} // namespace solvandra
