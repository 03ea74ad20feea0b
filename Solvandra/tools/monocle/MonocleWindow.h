#pragma once

#include "common/FloatingWindow.h"
#include "platform/KeyEvent.h"
#include "tools/monocle/MonocleStore.h"
#include "touchbar/TouchBarProvider.h"

#include <QString>

#include <memory>
#include <vector>

class QKeyEvent;

namespace solvandra {

class ImmediatelyRespondingHostingView;
class MonocleView;

// The Monocle's one window: borderless and transparent over the screen it is on, which it changes
// only when the store's location moves to another screen. Its frame is that screen's; the native
// window within it is only as large as what the view draws there (see MonocleView), and moves
// with the magnifier. Key presses run the Monocle's actions; a key that the Monocle's shortcuts do
// not bind does nothing at all.
class MonocleWindow final : public FloatingWindow, public TouchBarProvider {
public:
    MonocleWindow(std::shared_ptr<MonocleStore> store, const Rect& contentRect);
    ~MonocleWindow() override;

    const std::shared_ptr<MonocleStore>& store() const { return store_; }
    ImmediatelyRespondingHostingView* contentView() const { return contentView_; }
    MonocleView* monocleView() const { return view_; }

    // The screen the Monocle covers, in screen points (y up).
    Rect frame() const override { return screen_; }
    using FloatingWindow::setFrame;
    void setFrame(const Rect& frame, bool display) override;

    // The identifier of the window's one bar item.
    static const QString& touchBarItem();
    // The sliders, the shape and the pin and information toggles, as one item.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the native window on the part of the screen the view draws (the screen's points).
    void place(const QRect& part);

    Rect screen_;
    std::shared_ptr<MonocleStore> store_;
    ImmediatelyRespondingHostingView* contentView_;
    MonocleView* view_;
};

} // namespace solvandra
