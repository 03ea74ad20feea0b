// The whole-application reset reaches the toolbox and every tool, so it lives above the
// preferences model rather than in it.
#include "preferences/PreferencesReset.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"

namespace solvandra {

void resetToDefaultSettings(PreferencesStore& preferences, ToolBoxStore& toolbox)
{
    Theme::Keys::mode().writeDefault();
    Theme::Keys::color().writeDefault();
    Theme::shared().load();
    toolbox.resetAll();
    PreferencesStore::Keys::showInMenubar().writeDefault();
    PreferencesStore::Keys::showInDock().writeDefault();
    PreferencesStore::Keys::showNotifications().writeDefault();
    PreferencesStore::Keys::activateOnOpen().writeDefault();
    PreferencesStore::Keys::captureDirectory().writeDefault();
    preferences.load();
}

} // namespace solvandra
