#pragma once

#include "app/PlaceholderAppWindow.h"
#include "app/ToolBoxStore.h"
#include "platform/Published.h"

#include <memory>

namespace solvandra {

// The tour's two tabs: the slides, and the release notes.
enum class TourTab { welcome, whatsNew };

// The tour's state: the slide shown, whether its window is key and the tab.
class TourStore {
public:
    explicit TourStore(TourTab tab);

    ObjectWillChange objectWillChange;
    Published<int> index{0, &objectWillChange};
    Published<bool> isActive{false, &objectWillChange};
    Published<TourTab> tab{TourTab::welcome, &objectWillChange};
};

// The tour's window; it owns its store. Closing it by any means clears the toolbox's tour flag.
class TourWindow final : public PlaceholderAppWindow {
public:
    TourWindow(std::unique_ptr<TourStore> store, ToolBoxStore& toolBox);
    ~TourWindow() override;

    TourStore& store() const { return *store_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TourStore> store_;
    ToolBoxStore& toolBox_;
};

} // namespace solvandra
