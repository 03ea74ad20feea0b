/*
 * Implements the Crosshair's state. It reads and writes the mode and sensitivity settings, and
 * setupSubscriptions connects the pointer publisher, the location, the mode and the activity flag.
 * Those connections keep the active screen's group, the live distance measurement and the
 * overlays' mouse handling current. Distance and box detection go through the active group's
 * overlay window, which is held weakly, so they do nothing once that window is gone. The
 * keyboard-driven actions (move, keep, delete, cycle sensitivity) edit the published fields and
 * the groups' lists, and several of them announce their result in a notice. The sinks and the
 * distance timer hold the store weakly, so setupSubscriptions needs the store to be owned by a
 * shared_ptr; cancelSubscriptions, which the destructor also runs, stops them.
 */
#include "tools/crosshair/CrosshairStore.h"

#include "base/DefaultsJson.h"
#include "common/EnumCycling.h"
#include "common/Notifier.h"
#include "base/Clock.h"
#include "base/Diagnostics.h"
#include "platform/PointerSource.h"
#include "platform/ScreenRegistry.h"
#include "platform/WindowCapture.h"
#include "services/MouseLocationPublisher.h"
#include "services/PasteboardCopy.h"
#include "services/ScreenService.h"
#include "services/BoundingBoxDetector.h"
#include "services/DistanceDetector.h"

#include <algorithm>

namespace solvandra {

// Explicitly instantiates the defaults coding for the two enums that this store keeps in settings.
template struct DefaultsCoding<CrosshairMode>;
template struct DefaultsCoding<SensitivityType>;

namespace {

// The icon shared by every notice this store shows, both the text notices and the snapshot notice.
const QString toolIcon = QStringLiteral("crosshair-tool");

// Every text notice from the store goes through here so that it carries the tool's icon.
void showNotice(NoticeMessage message)
{
    Notifier::shared().show(3, Notifier::iconNotice(toolIcon, std::move(message)));
}

} // namespace

// The function-local static is built once on first use, so every caller shares one key with its
// settings name and its crosshair default.
const DefaultsKey<CrosshairMode>& CrosshairStore::Keys::mode()
{
    static const DefaultsKey<CrosshairMode> key{"crosshair.mode", CrosshairMode::crosshair};
    return key;
}

// Same pattern as the mode key, with medium as the default.
const DefaultsKey<SensitivityType>& CrosshairStore::Keys::sensitivity()
{
    static const DefaultsKey<SensitivityType> key{"crosshair.sensitivity", SensitivityType::medium};
    return key;
}

const std::vector<RectAnchor>& CrosshairStore::defaultAnchorPriorities()
{
    static const std::vector<RectAnchor> anchors{RectAnchor::topRight, RectAnchor::topLeft, RectAnchor::bottomRight,
                                                 RectAnchor::bottomLeft};
    return anchors;
}

// These assignments happen before any subscription exists, so no sink reacts to the starting
// pointer position or to the saved mode and sensitivity.
CrosshairStore::CrosshairStore()
{
    location = PointerSource::shared().mouseLocation();
    mode = Keys::mode().read();
    sensitivity = Keys::sensitivity().read();
}

// Cancels first so that no timer tick or sink runs while the store is going away; by this point
// their weak locks would already fail.
CrosshairStore::~CrosshairStore()
{
    cancelSubscriptions();
    printDeinit(typeid(*this));
}

// The distance case needs only a live measurement, with no active group required, while the
// bounding-box case needs a detected, unkept box on the active screen.
bool CrosshairStore::canAddMeasurement() const
{
    switch (mode.get()) {
    case CrosshairMode::crosshair:
        return false;
    case CrosshairMode::distance:
        return distanceInfo->has_value();
    case CrosshairMode::boundingBox:
        return activeGroup.get() && activeGroup.get()->boundingInfo->has_value();
    }
    // Fallback after the switch for an enum value outside the three cases.
    return false;
}

// Unlike canAddMeasurement, the distance case counts only the active group's kept distances, while
// the bounding-box case counts a pending detected box as well as kept ones.
bool CrosshairStore::hasMeasurements() const
{
    const auto& group = activeGroup.get();
    switch (mode.get()) {
    case CrosshairMode::crosshair:
        return false;
    case CrosshairMode::distance:
        return group && !group->distances->empty();
    case CrosshairMode::boundingBox:
        return group && (group->boundingInfo->has_value() || !group->boundingBoxes->empty());
    }
    return false;
}

Point CrosshairStore::relativeLocation() const
{
    const auto& group = activeGroup.get();
    const auto window = group ? group->window.lock() : nullptr;
    // Without an active group, or once its window is gone, the origin is returned.
    if (!window)
        return {0, 0};
    // The window's content runs from its top-left corner downward.
    const Rect frame = window->frame();
    // Turns screen points (y up) into the window's points (y down). For example, with a frame from
    // (0,0) to (1440,900) and a location of (100,800), the result is (100, 900-800) = (100,100).
    return {location->x - frame.minX(), frame.maxY() - location->y};
}

// Rebuilds all four subscriptions from scratch; it cancels the old ones first so that a second
// call never doubles them up.
void CrosshairStore::setupSubscriptions()
{
    cancelSubscriptions();
    // If the store is not owned by a shared_ptr, this weak pointer is empty, every lock fails and
    // the sinks do nothing.
    std::weak_ptr<CrosshairStore> weak = weak_from_this();
    // Every subscription holds the store weakly; a sink gets the new value before the field
    // takes it, so each one works from the value it is handed.
    auto alive = [weak]() { return weak.lock(); };
    std::vector<Cancellable> list;

    // Assigning location first runs the location sink, which picks the active group, so the
    // distance measured next uses the pointer's new screen on top of the timer's ticks.
    list.push_back(MouseLocationPublisher().sink([alive](Point point) {
        if (auto self = alive()) {
            self->location = point;
            if (self->mode.get() == CrosshairMode::distance)
                self->detectDistance();
        }
    }));

    list.push_back(location.sink([alive](const Point& point) {
        auto self = alive();
        // The rectangle being drawn keeps its screen.
        if (!self || self->boundingRect->has_value())
            return;
        // A point that lies on no screen leaves the active group as it was.
        const auto screen = ScreenService::shared().screen(point);
        if (!screen)
            return;
        const int number = ScreenRegistry::screenNumber(*screen);
        std::shared_ptr<CrosshairGroupStore> found;
        for (const auto& group : self->groups.get()) {
            if (group->screenId == number) {
                found = group;
                break;
            }
        }
        // If no group matches the screen number, activeGroup becomes null, so detection does
        // nothing and relativeLocation returns the origin.
        self->activeGroup = found;
    }));

    // Any assignment to mode while subscribed runs modeDidChange with the value being set.
    list.push_back(mode.sink([alive](const CrosshairMode& newMode) {
        if (auto self = alive())
            self->modeDidChange(newMode);
    }));

    // Turning the tool on or off reapplies the overlays' mouse handling for the current mode.
    list.push_back(isActive.sink([alive](const bool& active) {
        if (auto self = alive())
            self->applyMouseHandling(self->mode.get(), active);
    }));

    // Stored only after all four are made, replacing the list that was cancelled above.
    subscriptions_ = std::move(list);
}

// Kept measurements survive a mode change; only the rectangle, the live distance and every group's
// pending box are cleared.
void CrosshairStore::modeDidChange(CrosshairMode newMode)
{
    boundingRect = std::nullopt;
    distanceInfo = std::nullopt;
    if (newMode == CrosshairMode::distance) {
        startTimer();
        // Measures at once rather than waiting for the first timer tick.
        detectDistance();
    } else {
        timerSubscription_.reset();
    }
    // Passes newMode because the mode field still holds the old value while its sink runs.
    applyMouseHandling(newMode, isActive.get());
    for (const auto& group : groups.get())
        group->boundingInfo = std::nullopt;
    showNotice(Notifier::labelledValue("Mode set to", title(newMode)));
}

void CrosshairStore::applyMouseHandling(CrosshairMode currentMode, bool active)
{
    // The overlays take the mouse only for the bounding-box drag, and only while the tool is
    // active; every other click goes to the windows below.
    const bool ignores = currentMode != CrosshairMode::boundingBox || !active;
    // Groups whose window is gone are skipped.
    for (const auto& group : groups.get()) {
        if (auto window = group->window.lock())
            window->setIgnoresMouseEvents(ignores);
    }
}

// A second call finds no list and only resets the timer, which is already empty.
void CrosshairStore::cancelSubscriptions()
{
    timerSubscription_.reset();
    if (subscriptions_) {
        for (auto& subscription : *subscriptions_)
            subscription.cancel();
    }
    subscriptions_.reset();
}

// The tick holds the store weakly and measures every distanceInterval seconds; assigning here
// replaces any earlier timer subscription.
void CrosshairStore::startTimer()
{
    std::weak_ptr<CrosshairStore> weak = weak_from_this();
    timerSubscription_ = Clock::shared().every(distanceInterval, [weak] {
        if (auto self = weak.lock())
            self->detectDistance();
    });
}

// Without an active window, distanceInfo keeps its previous value; otherwise it takes the
// detector's result at the crosshair point, with the threshold derived from the sensitivity.
void CrosshairStore::detectDistance()
{
    const auto& group = activeGroup.get();
    const auto window = group ? group->window.lock() : nullptr;
    if (!window)
        return;
    distanceInfo =
        DistanceDetector::shared().detect(window->windowNumber(), window->frame(), threshold(sensitivity), location);
}

// Uses the same active window as detectDistance but returns the result instead of storing it; with
// no window it returns nullopt.
std::optional<BoundingBoxInfo> CrosshairStore::detectBoundingBox(const Rect& dragged) const
{
    const auto& group = activeGroup.get();
    const auto window = group ? group->window.lock() : nullptr;
    if (!window)
        return std::nullopt;
    return BoundingBoxDetector::shared().detectBoundingBox(window->windowNumber(), window->frame(), dragged,
                                                           threshold(sensitivity));
}

void CrosshairStore::copyBoundingBoxSnapshot(const BoundingBoxInfo& info, const CrosshairGroupStore& owner) const
{
    // The box belongs to its own screen's window: another screen's window would capture the
    // same coordinates somewhere else.
    const auto window = owner.window.lock();
    if (!window)
        return;
    const Rect frame = window->frame();
    const Rect box = info.box.standardized();
    // Flips the box's top edge from window points (y down) to screen points (y up). For example,
    // with a frame origin of (0,0), a container height of 900 and a box at (100,50), topLeft is
    // (100,850).
    const Point topLeft{frame.minX() + box.minX(), frame.minY() + info.container.height() - box.minY()};
    const ScreenService& screens = ScreenService::shared();
    // The capture scale comes from the screen at the frame's centre, falling back to 1 when no
    // screen is found there.
    const auto screen = screens.screen({frame.midX(), frame.midY()});
    const QImage image = WindowCapture::shared().capture(
        Rect(screens.quartzPoint(topLeft), box.size), window->windowNumber(), screen ? screen->backingScaleFactor : 1,
        WindowListOption::onScreenBelowWindow, WindowImageOption::bestResolution | WindowImageOption::shouldBeOpaque);
    // A failed capture leaves the clipboard untouched and shows no notice.
    if (image.isNull())
        return;
    copyImageToPasteboard(image);
    Notifier::shared().show(3, Notifier::snapshotNotice(toolIcon, image));
}

// Uses the default mode rather than the saved one; each group's pending box is cleared, but its
// kept lists are not.
void CrosshairStore::reset()
{
    location = PointerSource::shared().mouseLocation();
    mode = Keys::mode().defaultValue();
    distanceInfo = std::nullopt;
    for (const auto& group : groups.get())
        group->boundingInfo = std::nullopt;
    boundingRect = std::nullopt;
}

// Only the mode and the sensitivity are persisted; measurements are not.
void CrosshairStore::save() const
{
    Keys::mode().write(mode);
    Keys::sensitivity().write(sensitivity);
}

// Static, so it writes the defaults to settings without touching any live store.
void CrosshairStore::resetSettings()
{
    Keys::mode().writeDefault();
    Keys::sensitivity().writeDefault();
}

// Steps to the next sensitivity through the enum-cycling helper, then announces the new one's
// title.
void CrosshairStore::cycleSensitivity()
{
    sensitivity = next(sensitivity.get());
    showNotice(Notifier::labelledValue("Sensitivity set to", title(sensitivity.get())));
}

void CrosshairStore::move(double dx, double dy)
{
    // Up is up on the screen; a move never leaves the screens, but is announced all the same.
    const Point candidate{location->x + dx, location->y + dy};
    // An off-screen candidate reassigns location to its own value, so subscribers still run. For
    // example, if x = 0 is the left edge of the screens, a move left by 1 gives -1, which lies on
    // no screen, so location stays put.
    if (ScreenService::shared().screen(candidate))
        location = candidate;
    else
        location = location.get();
}

// Files the live measurement under the active screen's group, skipping any value that is already
// kept.
void CrosshairStore::addMeasurement()
{
    const auto group = activeGroup.get();
    if (!group)
        return;
    switch (mode.get()) {
    case CrosshairMode::crosshair:
        return;
    case CrosshairMode::distance: {
        if (!distanceInfo->has_value())
            return;
        // The live distance is store-wide, but it is kept in the active group's list.
        const DistanceInfo& info = *distanceInfo.get();
        const auto& kept = group->distances.get();
        // Measurements at the same point are the same measurement.
        if (std::find(kept.begin(), kept.end(), info) != kept.end())
            return;
        group->distances.modify([&](auto& list) { list.push_back(info); });
        return;
    }
    case CrosshairMode::boundingBox: {
        if (!group->boundingInfo->has_value())
            return;
        // Copied because boundingInfo is cleared below, after the list has taken the box.
        const BoundingBoxInfo info = *group->boundingInfo.get();
        const auto& kept = group->boundingBoxes.get();
        // A duplicate returns here, so the pending box and the rectangle stay in that case.
        if (std::find(kept.begin(), kept.end(), info) != kept.end())
            return;
        group->boundingBoxes.modify([&](auto& list) { list.push_back(info); });
        group->boundingInfo = std::nullopt;
        boundingRect = std::nullopt;
        return;
    }
    }
}

// Clears only the active screen's list for the current mode; the notice appears only when
// something was removed.
void CrosshairStore::deleteMeasurements()
{
    const auto group = activeGroup.get();
    if (!group)
        return;
    switch (mode.get()) {
    case CrosshairMode::crosshair:
        return;
    case CrosshairMode::distance: {
        // The count is taken before clearing, so the notice reflects whether anything was there.
        const auto count = group->distances->size();
        group->distances.set({});
        if (count > 0)
            showNotice(QStringLiteral("Deleted distance measurements"));
        return;
    }
    case CrosshairMode::boundingBox: {
        // The bounding-box case also drops the pending box and the rectangle, even when the kept
        // list was already empty.
        const auto count = group->boundingBoxes->size();
        group->boundingBoxes.set({});
        group->boundingInfo = std::nullopt;
        boundingRect = std::nullopt;
        if (count > 0)
            showNotice(QStringLiteral("Deleted bounding-box measurements"));
        return;
    }
    }
}

// Clears the current mode's lists on every screen, not just the active one.
void CrosshairStore::deleteAllMeasurements()
{
    bool hadAny = false;
    switch (mode.get()) {
    case CrosshairMode::crosshair:
        return;
    case CrosshairMode::distance:
        for (const auto& group : groups.get()) {
            // Every group's list is cleared even after one is found non-empty; hadAny only decides
            // whether the notice is shown.
            hadAny = hadAny || !group->distances->empty();
            group->distances.set({});
        }
        if (hadAny)
            showNotice(QStringLiteral("Deleted all distance measurements"));
        return;
    case CrosshairMode::boundingBox:
        for (const auto& group : groups.get()) {
            hadAny = hadAny || !group->boundingBoxes->empty();
            group->boundingBoxes.set({});
            group->boundingInfo = std::nullopt;
        }
        // The rectangle is store-wide, so it is cleared once after the loop.
        boundingRect = std::nullopt;
        if (hadAny)
            showNotice(QStringLiteral("Deleted all bounding-box measurements"));
        return;
    }
}

} // namespace solvandra
