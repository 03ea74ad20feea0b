#pragma once

#include "common/FloatingWindow.h"

namespace solvandra {

class PreferencesStore;
class PreferencesView;
class ToolBoxStore;

// The preferences window: borderless with a shadow, exactly as large as its content, movable by
// its background, never resized by the user, centred when made. It can take the keyboard focus
// but never stands for the application's main window, and tells the store whether it is key.
// Closing it by any means (its close dot, Escape) saves the preferences and clears the toolbox's
// preferences flag.
class PreferencesWindow final : public FloatingWindow {
public:
    PreferencesWindow(PreferencesStore& store, ToolBoxStore& toolBox);
    ~PreferencesWindow() override;

    PreferencesStore& store() const { return store_; }
    PreferencesView* view() const { return view_; }

protected:
    bool event(QEvent* event) override;
    // Tab and Shift+Tab go through the controls in reading order.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PreferencesStore& store_;
    ToolBoxStore& toolBox_;
    PreferencesView* view_ = nullptr;
};

} // namespace solvandra
