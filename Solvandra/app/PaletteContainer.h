#pragma once

#include "SolvandraTool/ToolBoxStore.h"
#include "base/Cancellable.h"

#include <QWidget>

#include <vector>

namespace solvandra {

class PaletteView;

// The palette's root view: it builds the palette view in the store's current layout and builds it
// again whenever the layout changes.
class PaletteContainer : public QWidget {
public:
    explicit PaletteContainer(ToolBoxStore& store, QWidget* parent = nullptr);
    ~PaletteContainer() override;

    PaletteView* view() const { return view_; }

private:
    void rebuild(PaletteLayoutType layout);

    ToolBoxStore& store_;
    PaletteView* view_ = nullptr;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
