/*
 * Keeps two environments per view: the one received from its parent, and the effective one with
 * this view's disabled flag applied. apply() rebuilds the effective one, resubscribes if the theme
 * object differs, pushes the result down to child views and then calls environmentDidChange.
 * Propagation walks the QObject tree and stops at each EnvironmentView, which relays the
 * environment further itself.
 */
#include "common/EnvironmentView.h"

#include "common/Theme.h"
#include "base/Diagnostics.h"

namespace solvandra {

EnvironmentView::EnvironmentView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), received_(environment), environment_(environment)
{
    subscribeToTheme();
}

void EnvironmentView::subscribeToTheme()
{
    // Cancelling first drops any subscription to a previous theme, so a view never listens to two
    // themes.
    themeSubscription_.cancel();
    if (!environment_.theme)
        return;
    // The theme announces a change before making it: drawing happens on a later pass anyway, and
    // the rest of the reaction waits for the next pass, when the new values are in place.
    themeSubscription_ = environment_.theme->objectWillChange.sink([this](const Void&) {
        update();
        nextPassThemeChange_.schedule();
    });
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
    // This compares which theme object is held, not its contents; only a different object needs a
    // new subscription.
    const bool themeChanged = next.theme != environment_.theme;
    environment_ = next;
    if (themeChanged)
        subscribeToTheme();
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
        // Children that are windows of their own, such as dialogs, are skipped.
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
