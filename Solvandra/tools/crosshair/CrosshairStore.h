#pragma once

#include "SolvandraTool/NudgeActions.h"
#include "SolvandraTool/ShortcutsHelper.h"
#include "base/DefaultsKey.h"
#include "base/Published.h"
#include "keyboard/KeyCombo.h"
#include "services/RectAnchor.h"
#include "services/BoundingBoxInfo.h"
#include "tools/crosshair/CrosshairGroupStore.h"
#include "tools/crosshair/CrosshairMode.h"
#include "services/DistanceInfo.h"
#include "tools/crosshair/SensitivityType.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

// The state of the Crosshair: where the pointer is and on which screen, the measuring mode and
// the sensitivity of the edge detection, the live distance measurement, the rectangle being
// dragged, and one group per screen with the measurements kept there. Every screen's overlay
// draws from it.
class CrosshairStore : public std::enable_shared_from_this<CrosshairStore> {
public:
    // The keyboard actions, in the order of the shortcut file's names.
    enum class ShortcutAction {
        moveLeftBy1,
        moveLeftBy10,
        moveRightBy1,
        moveRightBy10,
        moveUpBy1,
        moveUpBy10,
        moveDownBy1,
        moveDownBy10,
        cycleMode,
        cycleSensitivity,
        addMeasurement,
        deleteMeasurements,
        deleteAllMeasurements,
        copyBoundingBoxSnapshot,
    };
    // The groups the shortcut viewer lists the actions in.
    enum class Category { displayBehavior, movement, measurement };
    // The arrow keys' moves of the crosshair point.
    static constexpr NudgeActions<ShortcutAction, "move"> moves{ShortcutAction::moveLeftBy1, "Move"};

    // A category's actions in display order.
    static std::vector<ShortcutAction> actions(Category category);
    // "Move left by 1px", ...
    static QString description(ShortcutAction action);
    // The tool's keys, read once from "crosshair.shortcuts".
    static const ShortcutsHelper<ShortcutAction>& shortcuts();
    // Space without modifiers.
    static const KeyCombo& spaceKeyCombo();

    struct Keys {
        static const DefaultsKey<CrosshairMode>& mode();
        static const DefaultsKey<SensitivityType>& sensitivity();
    };

    // How far the pointer's caption stands off the pointer.
    static constexpr Size labelOffset{10, 10};
    // Where measurement captions go, tried in order: top right, top left, bottom right, bottom left.
    static const std::vector<RectAnchor>& defaultAnchorPriorities();
    // How often the distance mode measures again while the pointer rests, in seconds.
    static constexpr double distanceInterval = 0.1;

    // Reads the mode and sensitivity; no group and no subscription yet.
    CrosshairStore();
    ~CrosshairStore();
    CrosshairStore(const CrosshairStore&) = delete;
    CrosshairStore& operator=(const CrosshairStore&) = delete;

    ObjectWillChange objectWillChange;
    // One per screen, in screen order; filled by the tool.
    Published<std::vector<std::shared_ptr<CrosshairGroupStore>>> groups{{}, &objectWillChange};
    // The group of the screen under the crosshair point.
    Published<std::shared_ptr<CrosshairGroupStore>> activeGroup{nullptr, &objectWillChange};
    // The crosshair point in screen points (y up).
    Published<Point> location{{}, &objectWillChange};
    Published<CrosshairMode> mode{CrosshairMode::crosshair, &objectWillChange};
    // The live measurement of the distance mode.
    Published<std::optional<DistanceInfo>> distanceInfo{std::nullopt, &objectWillChange};
    // The rectangle being dragged, or just detected, in the active window's points (y down).
    Published<std::optional<Rect>> boundingRect{std::nullopt, &objectWillChange};
    Published<SensitivityType> sensitivity{SensitivityType::medium, &objectWillChange};
    Published<bool> isActive{false, &objectWillChange};
    // Whether the bounding-box help is shown (after a click without a drag).
    Published<bool> showHelpMessage{false, &objectWillChange};
    // Whether Space is held in the bounding-box mode: the drag then moves the rectangle.
    Published<bool> isSpaceKeyDown{false, &objectWillChange};

    // Whether the keep action has something to keep, and the delete actions something to delete.
    bool canAddMeasurement() const;
    bool hasMeasurements() const;
    // The crosshair point in the active window's points (origin top left, y down); (0, 0)
    // without an active window.
    Point relativeLocation() const;

    // Follows the pointer, the active screen, the mode and the activity (when the tool opens).
    void setupSubscriptions();
    // Stops the timer and every subscription.
    void cancelSubscriptions();
    void teardown() { cancelSubscriptions(); }
    // The default mode, and the transient values cleared; kept measurements and the
    // sensitivity stay.
    void reset();
    // Writes the mode and the sensitivity.
    void save() const;
    static void resetSettings();

    // Measures every 0.1 second from now on (the distance mode).
    void startTimer();
    // One distance measurement at the crosshair point on the active screen.
    void detectDistance();
    // The content box of a rectangle dragged in the active window (its points, y down); writes
    // nothing to the store.
    std::optional<BoundingBoxInfo> detectBoundingBox(const Rect& dragged) const;
    // Puts what lies below owner's window inside the box on the clipboard, at the screen's full
    // resolution, and confirms it with a snapshot notice.
    void copyBoundingBoxSnapshot(const BoundingBoxInfo& info, const CrosshairGroupStore& owner) const;

    void handleShortcut(ShortcutAction action);
    // The next sensitivity, announced.
    void cycleSensitivity();
    // Space in the bounding-box mode, which is no shortcut action: it sets isSpaceKeyDown (a held
    // Space repeats its press; each one sets the flag again). Other keys are not the store's own.
    bool handleOwnKey(const KeyCombo& combo);

    // Whether the 0.1-second timer runs.
    bool isTimerRunning() const { return timerSubscription_.has_value(); }

private:
    void modeDidChange(CrosshairMode newMode);
    void applyMouseHandling(CrosshairMode currentMode, bool active);
    void move(double dx, double dy);
    void addMeasurement();
    void deleteMeasurements();
    void deleteAllMeasurements();

    std::optional<std::vector<Cancellable>> subscriptions_;
    std::optional<Cancellable> timerSubscription_;
};

template <> struct RawValues<CrosshairStore::ShortcutAction> {
    using A = CrosshairStore::ShortcutAction;
    // The nudge actions' names come from their blocks.
    static constexpr std::array<std::pair<A, std::string_view>, 6> others{{
        {A::cycleMode, "cycleMode"},
        {A::cycleSensitivity, "cycleSensitivity"},
        {A::addMeasurement, "addMeasurement"},
        {A::deleteMeasurements, "deleteMeasurements"},
        {A::deleteAllMeasurements, "deleteAllMeasurements"},
        {A::copyBoundingBoxSnapshot, "copyBoundingBoxSnapshot"},
    }};
    static constexpr auto table = withNudgeActions(others, CrosshairStore::moves);
};

template <> struct RawValues<CrosshairStore::Category> {
    using C = CrosshairStore::Category;
    static constexpr std::array<std::pair<C, std::string_view>, 3> table{{
        {C::displayBehavior, "displayBehavior"},
        {C::movement, "movement"},
        {C::measurement, "measurement"},
    }};
};

} // namespace solvandra
