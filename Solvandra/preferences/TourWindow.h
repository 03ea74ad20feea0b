#pragma once

#include "common/FloatingWindow.h"
#include "platform/Cancellable.h"
#include "platform/KeyEvent.h"
#include "preferences/TourStore.h"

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
class TourWindow final : public FloatingWindow {
public:
    static constexpr std::uint16_t leftArrowKeyCode = 123;
    static constexpr std::uint16_t rightArrowKeyCode = 124;

    // The window's Touch Bar: its items, the one in the middle, none made on the release notes
    // (Linux has no Touch Bar device; the items are the Touch Bar code's).
    struct TouchBar {
        std::vector<QString> defaultItemIdentifiers;
        QString principalItemIdentifier;
    };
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

    TouchBar makeTouchBar() const;
    // The bar in place now: made again whenever the tab changes.
    const std::optional<TouchBar>& touchBar() const { return touchBar_; }
    // Whether the bar makes the item of `identifier` now: the navigator, on the slides only.
    bool makesItem(const QString& identifier) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupSubscriptions();

    std::unique_ptr<TourStore> store_;
    ToolBoxStore& toolBox_;
    ImmediatelyRespondingHostingView* contentView_ = nullptr;
    TourContainerView* view_ = nullptr;
    std::optional<TouchBar> touchBar_;
    Cancellable tabSubscription_;
};

} // namespace solvandra
