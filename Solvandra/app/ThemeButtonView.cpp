/*
 * Builds the application bar's theme button from a square of the theme's primary colour and the
 * mode's name. Both are read through closures, so whenever they are drawn they show the current
 * theme.
 */
#include "app/ThemeButtonView.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/Theme.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>

namespace solvandra {

ThemeButtonView::ThemeButtonView(ToolBoxStore& store, std::function<void()> action, QWidget* parent)
    : TouchBarItemView(parent)
{
    Theme* theme = environment().theme;
    auto* label = touchbar::row({new touchbar::Swatch([theme] { return theme->color()->primary; }, QSizeF(20, 20)),
                                 new touchbar::Text([this] { return modeText(); }, 8)});
    button_ = new TouchBarButton(environment(), label, std::move(action));
    button_->setAccessibleName("Theme");
    makeRow(0)->addWidget(button_, 0, Qt::AlignVCenter);
    follow(store.objectWillChange);
}

// Any mode other than dark reads as Light.
QString ThemeButtonView::modeText() const { return theme().mode().get() == InterfaceMode::dark ? "Dark" : "Light"; }

} // namespace solvandra
