#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"

#include <vector>

class QVBoxLayout;

namespace solvandra {

class PreferencesStore;
class Toolbar;
class ToolBoxStore;
class WindowContentContainer;

// The preferences window's content: the chrome titled "Preferences" with its close dot, the tab
// bar bound to the store's selected tab and below it the selected tab's view. The chrome, the tab
// bar and the tabs' controls draw their active look only while the window is key.
class PreferencesView : public EnvironmentView {
public:
    static constexpr int tabPadding = 16;

    PreferencesView(PreferencesStore& store, ToolBoxStore& toolBox, QWidget* parent = nullptr);

    WindowContentContainer* container() const { return container_; }
    Toolbar* toolbar() const { return toolbar_; }
    // The view of the selected tab.
    QWidget* tabView() const { return tabView_; }
    int shownTab() const { return shownTab_; }

    // A new view of tab `index` (the store's selectedTab): Appearance, Hotkeys, Advanced, the gap
    // (an empty view) and About; any other index shows an empty view too.
    static QWidget* makeTabView(int index, const ViewEnvironment& environment, PreferencesStore& store,
                                ToolBoxStore& toolBox);

    // What the close dot does: save the preferences and clear the toolbox's flag.
    void close();

private:
    void showTab(int index);

    PreferencesStore& store_;
    ToolBoxStore& toolBox_;
    WindowContentContainer* container_ = nullptr;
    Toolbar* toolbar_ = nullptr;
    QVBoxLayout* tabHost_ = nullptr;
    QWidget* tabView_ = nullptr;
    int shownTab_ = -1;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
