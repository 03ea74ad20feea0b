#pragma once

#include "app/PlaceholderAppWindow.h"
#include "common/PreferencesStore.h"
#include "app/ToolBoxStore.h"

namespace solvandra {

// The preferences window. It tells the store whether it is key; closing it by any means saves the
// preferences and clears the toolbox's preferences flag.
class PreferencesWindow final : public PlaceholderAppWindow {
public:
    PreferencesWindow(PreferencesStore& store, ToolBoxStore& toolBox);
    ~PreferencesWindow() override;

    PreferencesStore& store() const { return store_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PreferencesStore& store_;
    ToolBoxStore& toolBox_;
};

} // namespace solvandra
