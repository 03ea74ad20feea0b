#pragma once

// One tour's views on their own: the container over a store of the test's, in a plain window.
#include "SolvandraTool/ToolBoxStore.h"
#include "common/Theme.h"
#include "preferences/TourContainerView.h"
#include "preferences/TourStore.h"
#include "support/ViewTesting.h"

#include <memory>

namespace solvandra::test {

struct TourViews {
    explicit TourViews(TourTab tab = TourTab::welcome) : store(tab)
    {
        view = new TourContainerView(store, toolBox);
        host = std::make_unique<ViewHost>(view);
    }
    // The environment the container hands its views.
    ViewEnvironment environment() const { return view->environment(); }

    ToolBoxStore toolBox;
    TourStore store;
    TourContainerView* view = nullptr;
    std::unique_ptr<ViewHost> host;
};

} // namespace solvandra::test
