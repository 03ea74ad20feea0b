#include "preferences/PreferencesWindow.h"


#include <QCloseEvent>

namespace solvandra {

PreferencesWindow::PreferencesWindow(PreferencesStore& store, ToolBoxStore& toolBox)
    : PlaceholderAppWindow("Preferences", "Preferences", store.isActive), store_(store), toolBox_(toolBox)
{
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    store_.save();
    toolBox_.isPreferencesOpen = false;
}

} // namespace solvandra
