#pragma once

#include "common/ColorTheme.h"
#include "common/EnvironmentView.h"
#include "tools/crosshair/CrosshairStore.h"

#include <memory>

namespace solvandra {

// One of the full-window layers of a crosshair overlay (a mode's live drawing or its kept
// measurements). The container asks it to catch up with the stores after they change; it then
// repaints what it draws differently.
class CrosshairLayerView : public EnvironmentView {
public:
    CrosshairLayerView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store, QWidget* parent)
        : EnvironmentView(environment, parent), store_(std::move(store))
    {
    }

    virtual void refresh() = 0;

protected:
    // Lines and outlines: the theme's primary colour while the tool is active.
    QColor lineColor() const { return store_->isActive.get() ? colors().primary : colors().secondaryControl; }
    void environmentDidChange() override
    {
        refresh();
        update();
    }

    const std::shared_ptr<CrosshairStore> store_;
};

} // namespace solvandra
