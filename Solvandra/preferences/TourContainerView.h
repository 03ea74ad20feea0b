#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"
#include "preferences/TourStore.h"

#include <vector>

class QVBoxLayout;

namespace solvandra {

class NavigatorView;
class SlideView;
class TitleToolbar;
class ToolBoxStore;
class WhatsNewView;
class WindowContentContainer;

// The tour window's content: the chrome with its close dot and the two tabs as its title, and
// below it the slides over their navigator, or the release notes in 640 x 480. The chrome and the
// tabs show their active look only while the tour window is key.
class TourContainerView : public EnvironmentView {
public:
    static constexpr int minimumContentWidth = 640;

    TourContainerView(TourStore& store, ToolBoxStore& toolBox, QWidget* parent = nullptr);

    WindowContentContainer* container() const { return container_; }
    TitleToolbar* titleToolbar() const { return title_; }
    // The views of each tab, made when the tab first shows (null before).
    SlideView* slideView() const { return slides_; }
    NavigatorView* navigatorView() const { return navigator_; }
    WhatsNewView* whatsNewView() const { return whatsNew_; }
    // The tab whose views are shown.
    TourTab shownTab() const { return shownTab_; }

    // What the close dot does: the toolbox closes the tour.
    void close();

private:
    void showTab(TourTab tab);

    TourStore& store_;
    ToolBoxStore& toolBox_;
    WindowContentContainer* container_ = nullptr;
    TitleToolbar* title_ = nullptr;
    QVBoxLayout* host_ = nullptr;
    QWidget* welcome_ = nullptr;
    SlideView* slides_ = nullptr;
    NavigatorView* navigator_ = nullptr;
    WhatsNewView* whatsNew_ = nullptr;
    TourTab shownTab_ = TourTab::welcome;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
