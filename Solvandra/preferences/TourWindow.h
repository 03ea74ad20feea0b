#pragma once

#include "common/FloatingWindow.h"
#include "base/Cancellable.h"
#include "platform/KeyEvent.h"
#include "preferences/TourStore.h"
#include "touchbar/TouchBarProvider.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class ImmediatelyRespondingHostingView;
class ToolBoxStore;
class TourContainerView;

// The welcome tour's window: borderless with a shadow, exactly as large as its content, movable
// by its background, never resized by the user, centred when made. It owns its store and tells it
// whether it is key. On the slides the left and right arrow keys and a swipe (on X11 a burst of
// horizontal scrolling) move between slides; every other key is swallowed. Closing it by any
// means (its close dot, Escape) clears the toolbox's tour flag.
class TourWindow final : public FloatingWindow, public TouchBarProvider {
public:
    static constexpr std::uint16_t leftArrowKeyCode = 123;
    static constexpr std::uint16_t rightArrowKeyCode = 124;

    // The one item of the window's bar, in its middle: the navigator, on the slides only.
    static inline const QString navigatorItemIdentifier = QStringLiteral("tour.move");

    TourWindow(std::unique_ptr<TourStore> store, ToolBoxStore& toolBox);
    ~TourWindow() override;

    TourStore& store() const { return *store_; }
    TourContainerView* view() const { return view_; }
    ImmediatelyRespondingHostingView* contentView() const { return contentView_; }

    // The arrow keys move on the slides; every key stops here, on either tab.
    void keyDown(const KeyEvent& event);
    // A swipe on the content, by its horizontal and vertical deltas: a negative horizontal delta
    // goes back, any other goes on. Only on the slides.
    void onSwipe(double dx, double dy);

    // The bar is made again whenever the tab changes, so the navigator comes and goes with it.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

protected:
    bool event(QEvent* event) override;
    // Tab and Shift+Tab go through the controls in reading order.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupSubscriptions();

    // Shared with the navigator's view, which the bar may keep a little longer than the window.
    std::shared_ptr<TourStore> store_;
    ToolBoxStore& toolBox_;
    ImmediatelyRespondingHostingView* contentView_ = nullptr;
    TourContainerView* view_ = nullptr;
    Cancellable tabSubscription_;
};

} // namespace solvandra
