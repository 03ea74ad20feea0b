#pragma once

#include "common/ViewEnvironment.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

#include <QWidget>

namespace solvandra {

struct BaseColorTheme;
struct FontTheme;

// A widget that draws from a view environment. It keeps the environment it was handed, redraws
// when the theme announces a change, and hands the environment on to the views below it.
class EnvironmentView : public QWidget {
public:
    explicit EnvironmentView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    const ViewEnvironment& environment() const { return environment_; }
    // Takes a new environment (a window became active, the theme object changed, ...) and passes
    // it on to the views below.
    void setEnvironment(const ViewEnvironment& environment);

    // Disables this view and everything below it, whatever environment it is handed later.
    void setViewDisabled(bool disabled);
    bool isViewDisabled() const { return disabled_; }

    // The theme's current colours and fonts. The environment must carry a theme: a window that
    // hosts views without one is a programming error.
    Theme& theme() const;
    const BaseColorTheme& colors() const;
    const FontTheme& fonts() const;

protected:
    // Called after the environment changed, and on the pass after the theme changed; the default
    // redraws and relays out.
    virtual void environmentDidChange();
    // The environment handed to the views below; by default the view's own.
    virtual ViewEnvironment environmentForChildren() const { return environment_; }

private:
    void apply();
    void subscribeToTheme();

    ViewEnvironment received_;
    ViewEnvironment environment_;
    bool disabled_ = false;
    NextPassRefresh nextPassThemeChange_{this, [this] { environmentDidChange(); }};
    Cancellable themeSubscription_;
};

// Hands `environment` to every view below `widget` (not to `widget` itself): the first
// EnvironmentView on each branch takes it and passes it on to its own children.
void passEnvironment(QWidget* widget, const ViewEnvironment& environment);

// Hands `environment` to `widget` when it is a view, otherwise to the views below it.
void applyEnvironment(QWidget* widget, const ViewEnvironment& environment);

} // namespace solvandra
