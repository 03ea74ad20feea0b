#pragma once

#include "common/FloatingWindow.h"
#include "base/Cancellable.h"
#include "tools/ruler/RulerStore.h"
#include "touchbar/TouchBarProvider.h"

#include <QString>

#include <memory>
#include <vector>

namespace solvandra {

class RulerView;

// The Ruler's window: transparent, borderless, over the whole screen that held the mouse when it
// was made. The ruler moves and turns inside it; the window only ever changes to another screen's
// frame. Clicks outside the ruler and its badge go through to the windows below. Bound keys run
// the Ruler's actions and every other key is dropped; pointer motion feeds the pointer readout
// while the ruler lies along an axis.
class RulerWindow final : public FloatingWindow, public RulerWindowHandle, public TouchBarProvider {
public:
    // The identifier of the window's one bar item.
    static const QString& touchBarItem();

    explicit RulerWindow(std::shared_ptr<RulerStore> store);
    // A ruler window its store holds as its own, the ruler brought inside it.
    static std::shared_ptr<RulerWindow> makeLinked(const std::shared_ptr<RulerStore>& store);
    ~RulerWindow() override;

    RulerStore& store() const { return *store_; }
    RulerView* view() const { return view_; }

    using FloatingWindow::setFrame;
    // A screen's frame, shown there at once (display or not: the ruler is drawn across it).
    void setFrame(const Rect& frame, bool display) override;
    void setAcceptsMouseMovedEvents(bool accepts) override;
    bool acceptsMouseMovedEvents() const { return acceptsMouseMovedEvents_; }

    // Pointer motion at a point of the screen (screen points, y up).
    void mouseMoved(Point screenLocation);

    // The angle slider, the radians switch and the unit picker, as one item.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

    // The frame a new ruler window takes: the screen under the mouse, else the primary screen.
    static Rect initialFrame();

    // After the screens changed: the window takes its screen's new frame, or, when its screen is
    // gone, the frame of the screen under the mouse (the primary one when none is); a ruler left
    // outside comes into the window.
    void followScreens();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<RulerStore> store_;
    RulerView* view_ = nullptr;
    bool acceptsMouseMovedEvents_ = false;
    QString screenName_; // of the screen the window covers
    Cancellable mouseSubscription_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
