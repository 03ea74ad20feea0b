#include "common/EnvironmentView.h"

#include "common/Theme.h"
#include "platform/Diagnostics.h"

namespace solvandra {

EnvironmentView::EnvironmentView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), received_(environment), environment_(environment)
{
    if (environment_.theme) {
        // The announcement comes before the change; update() draws on a later pass, with the new
        // values in place.
        themeSubscription_ = environment_.theme->objectWillChange.sink([this](const Void&) { environmentDidChange(); });
    }
}

void EnvironmentView::setEnvironment(const ViewEnvironment& environment)
{
    received_ = environment;
    apply();
}

void EnvironmentView::setViewDisabled(bool disabled)
{
    disabled_ = disabled;
    apply();
}

void EnvironmentView::apply()
{
    const ViewEnvironment next = received_.disabled(disabled_);
    const bool themeChanged = next.theme != environment_.theme;
    environment_ = next;
    if (themeChanged) {
        themeSubscription_.cancel();
        if (environment_.theme)
            themeSubscription_ = environment_.theme->objectWillChange.sink([this](const Void&) { environmentDidChange(); });
    }
    passEnvironment(this, environmentForChildren());
    environmentDidChange();
}

Theme& EnvironmentView::theme() const
{
    if (!environment_.theme)
        fatalError("a view was drawn without a Theme in its view environment");
    return *environment_.theme;
}

const BaseColorTheme& EnvironmentView::colors() const { return theme().color(); }

const FontTheme& EnvironmentView::fonts() const { return theme().font(); }

void EnvironmentView::environmentDidChange()
{
    updateGeometry();
    update();
}

void passEnvironment(QWidget* widget, const ViewEnvironment& environment)
{
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && !childWidget->isWindow())
            applyEnvironment(childWidget, environment);
    }
}

void applyEnvironment(QWidget* widget, const ViewEnvironment& environment)
{
    if (auto* view = dynamic_cast<EnvironmentView*>(widget))
        view->setEnvironment(environment);
    else
        passEnvironment(widget, environment);
}

} // namespace solvandra
