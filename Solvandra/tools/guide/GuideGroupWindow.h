#pragma once

#include "common/FloatingWindow.h"
#include "base/Cancellable.h"
#include "touchbar/TouchBarProvider.h"

#include <memory>
#include <vector>

namespace solvandra {

class GuideGroupStore;
class GuideGroupView;
class GuideToolStore;

// One screen's guide window: transparent, borderless, over its screen. It shows the group's
// guides, takes clicks only on them (their bands while the application is active, their lines
// otherwise) so the rest of the screen stays usable, turns key presses into guide actions, and
// tells its group whether it is the key window. Its frame is its screen's; the native window
// within it covers only what the view draws (see GuideGroupView).
class GuideGroupWindow final : public FloatingWindow, public TouchBarProvider {
public:
    // frame: the screen's frame.
    GuideGroupWindow(std::shared_ptr<GuideGroupStore> store, std::shared_ptr<GuideToolStore> toolStore,
                     const Rect& frame);
    ~GuideGroupWindow() override;

    Rect frame() const override { return screen_; }
    using FloatingWindow::setFrame;
    void setFrame(const Rect& frame, bool display) override;

    const std::shared_ptr<GuideGroupStore>& store() const { return store_; }
    GuideGroupView* view() const { return view_; }

    // The identifier of the window's one bar item.
    static const QString& touchBarItem();
    // The guide actions and the distances switch, on the tool's store.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the native window on the part of the screen the view draws (the screen's points).
    void place(const QRect& part);

    Rect screen_;
    std::shared_ptr<GuideGroupStore> store_;
    std::shared_ptr<GuideToolStore> toolStore_;
    GuideGroupView* view_ = nullptr;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
