// The whole-application reset of the preferences: it reaches the toolbox and every tool, so it
// lives with the application rather than beside the preferences model.
#include "common/PreferencesStore.h"

#include "app/ToolBox.h"
#include "app/ToolBoxStore.h"
#include "common/Theme.h"

namespace solvandra {

void PreferencesStore::resetToDefaultSettings() { resetToDefaultSettings(ToolBox::shared().store); }

void PreferencesStore::resetToDefaultSettings(ToolBoxStore& toolbox)
{
    Theme::Keys::mode().writeDefault();
    Theme::Keys::color().writeDefault();
    Theme::shared().load();
    toolbox.resetAll();
    Keys::showInMenubar().writeDefault();
    Keys::showInDock().writeDefault();
    Keys::showNotifications().writeDefault();
    Keys::activateOnOpen().writeDefault();
    Keys::captureDirectory().writeDefault();
    load();
}

} // namespace solvandra
