#pragma once

#include "common/FloatingWindow.h"
#include "platform/Published.h"

#include <QString>

namespace solvandra {

// The stand-in for an application window whose own views are not built yet (shortcut viewer,
// preferences, tour): a centred themed panel with a heading and a Close button. It tells its
// store whether it is the key window; subclasses say what closing it means.
class PlaceholderAppWindow : public FloatingWindow {
public:
    PlaceholderAppWindow(const QString& windowTitle, const QString& heading, Published<bool>& isActive);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Published<bool>& isActive_;
};

} // namespace solvandra
