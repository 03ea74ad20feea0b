#pragma once

#include "base/Published.h"
#include "services/BoundingBoxInfo.h"
#include "tools/crosshair/CrosshairOverlay.h"
#include "services/DistanceInfo.h"

#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

// The measurements the Crosshair keeps on one screen, and that screen's overlay window.
class CrosshairGroupStore {
public:
    // screenId: the screen's number (ScreenRegistry::screenNumber).
    explicit CrosshairGroupStore(int screenId) : screenId(screenId) {}
    ~CrosshairGroupStore();
    CrosshairGroupStore(const CrosshairGroupStore&) = delete;
    CrosshairGroupStore& operator=(const CrosshairGroupStore&) = delete;

    // Groups are the same when they belong to the same screen.
    bool operator==(const CrosshairGroupStore& other) const { return screenId == other.screenId; }

    const int screenId;
    // The screen's overlay; detection and snapshots capture below it. Set by the tool right after
    // the window is made; empty once the window is gone.
    std::weak_ptr<CrosshairOverlay> window;

    ObjectWillChange objectWillChange;
    // The boxes and distances kept on this screen, in the order kept.
    Published<std::vector<BoundingBoxInfo>> boundingBoxes{{}, &objectWillChange};
    Published<std::vector<DistanceInfo>> distances{{}, &objectWillChange};
    // The last box detected on this screen and not kept yet.
    Published<std::optional<BoundingBoxInfo>> boundingInfo{std::nullopt, &objectWillChange};
};

} // namespace solvandra
