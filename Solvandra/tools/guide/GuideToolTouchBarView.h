#pragma once

#include "tools/guide/GuideActionType.h"
#include "touchbar/TouchBarItemView.h"

#include <map>
#include <memory>

namespace solvandra {

class GuideGroupStore;
class GuideToolStore;
class TouchBarButton;
class TouchBarToggle;

// The guide windows' and the guide panel's bar item: the six guide actions, always available,
// and a switch for the distance labels, all acting on the active group of the moment.
class GuideToolTouchBarView final : public TouchBarItemView {
public:
    explicit GuideToolTouchBarView(std::shared_ptr<GuideToolStore> store, QWidget* parent = nullptr);
    ~GuideToolTouchBarView() override;

    TouchBarButton* actionButton(GuideActionType action) const { return actions_.at(action); }
    TouchBarToggle* distancesToggle() const { return distances_; }

protected:
    void refresh() override;

private:
    std::shared_ptr<GuideToolStore> store_;
    std::map<GuideActionType, TouchBarButton*> actions_;
    TouchBarToggle* distances_;
    // The switch shows the active group's flag, which that group announces itself.
    std::shared_ptr<GuideGroupStore> followedGroup_;
    Cancellable groupFollow_;
};

} // namespace solvandra
