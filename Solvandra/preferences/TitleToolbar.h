#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"

namespace solvandra {

class TabItem;
class TourStore;

// The tour window's title: its two tabs, "The <application> Tour" (the slides) and "What's New"
// (the release notes), 10 apart. A click on a tab shows it at once, on the slide shown before.
class TitleToolbar : public EnvironmentView {
public:
    static constexpr int spacing = 10;

    TitleToolbar(const ViewEnvironment& environment, TourStore& store, QWidget* parent = nullptr);

    TabItem* welcomeTab() const { return welcome_; }
    TabItem* whatsNewTab() const { return whatsNew_; }

private:
    TabItem* welcome_;
    TabItem* whatsNew_;
    Cancellable subscription_;
};

} // namespace solvandra
