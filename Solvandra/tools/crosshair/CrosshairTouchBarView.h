#pragma once

#include "touchbar/TouchBarItemView.h"

#include <memory>

namespace solvandra {

class CrosshairGroupStore;
class CrosshairStore;
class TouchBarButton;
class TouchBarPicker;

// The Crosshair's bar item: the measuring mode, and buttons that keep the current measurement and
// delete the active screen's measurements, each enabled only when it has something to act on.
class CrosshairTouchBarView final : public TouchBarItemView {
public:
    explicit CrosshairTouchBarView(std::shared_ptr<CrosshairStore> store, QWidget* parent = nullptr);
    ~CrosshairTouchBarView() override;

    TouchBarPicker* modePicker() const { return modes_; }
    TouchBarButton* keepButton() const { return keep_; }
    TouchBarButton* deleteButton() const { return delete_; }

protected:
    void refresh() override;

private:
    std::shared_ptr<CrosshairStore> store_;
    TouchBarPicker* modes_;
    TouchBarButton* keep_;
    TouchBarButton* delete_;
    // The active screen's measurements change without the store announcing it: followed too.
    std::shared_ptr<CrosshairGroupStore> followedGroup_;
    Cancellable groupFollow_;
};

} // namespace solvandra
