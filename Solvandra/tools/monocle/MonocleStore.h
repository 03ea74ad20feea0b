#pragma once

#include "SolvandraTool/NudgeActions.h"
#include "SolvandraTool/ShortcutsHelper.h"
#include "base/Cancellable.h"
#include "base/DefaultsKey.h"
#include "base/Geometry.h"
#include "base/Published.h"
#include "platform/WindowHandle.h"
#include "services/CaptureConfig.h"
#include "services/Color.h"
#include "services/MagnifiedImage.h"
#include "tools/monocle/MonocleShape.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

// The state of one Monocle: a magnifier drawn at `location` that shows, at a whole zoom, the
// screen around `mouseLocation` in one of three shapes and six sizes, with an optional shade over
// the rest of the screen. Unpinned, both points follow the pointer; pinned, the magnifier stays
// and keeps showing what lies under the pointer. The capture (15 times a second, on every pointer
// motion and after every action) goes through the Monocle's window, which the tool hands in as
// `window`; without it nothing is captured.
//
// Published values reach their subscribers before they are stored: the store's own reactions work
// from the value they are handed, never from the property.
class MonocleStore {
public:
    // The 27 things a user can do to a Monocle by key or Touch Bar.
    enum class ShortcutAction {
        increaseZoom,
        decreaseZoom,
        increaseSize,
        decreaseSize,
        increaseShade,
        decreaseShade,
        toggleShade,
        toggleInfo,
        togglePinning,
        cycleShape,
        copyColor,
        moveMouseLeftBy1,
        moveMouseLeftBy10,
        moveMouseRightBy1,
        moveMouseRightBy10,
        moveMouseUpBy1,
        moveMouseUpBy10,
        moveMouseDownBy1,
        moveMouseDownBy10,
        moveWindowLeftBy1,
        moveWindowLeftBy10,
        moveWindowRightBy1,
        moveWindowRightBy10,
        moveWindowUpBy1,
        moveWindowUpBy10,
        moveWindowDownBy1,
        moveWindowDownBy10,
    };

    // How the shortcut viewer groups the actions, in its order.
    enum class Category { displayBehavior, shadeManagement, mouseMovement, windowMovement };
    // The arrow keys' moves of the magnified point and, with Ctrl, of the Monocle itself.
    static constexpr NudgeActions<ShortcutAction, "moveMouse"> mouseMoves{ShortcutAction::moveMouseLeftBy1,
                                                                          "Move mouse"};
    static constexpr NudgeActions<ShortcutAction, "moveWindow"> windowMoves{ShortcutAction::moveWindowLeftBy1,
                                                                            "Move Window"};

    struct Keys {
        static const DefaultsKey<double>& sizeLevel();
        static const DefaultsKey<double>& shade();
        static const DefaultsKey<bool>& hasShade();
        static const DefaultsKey<double>& zoom();
        static const DefaultsKey<MonocleShape>& shape();
        static const DefaultsKey<bool>& infoVisible();
    };

    static constexpr double maxZoom = 32;
    static constexpr double maxSizeLevel = 6;
    static constexpr double captureInterval = 1.0 / 15;

    // Reads the settings, starts at the pointer and starts capturing (which does nothing until a
    // window is attached).
    MonocleStore();
    ~MonocleStore();
    MonocleStore(const MonocleStore&) = delete;
    MonocleStore& operator=(const MonocleStore&) = delete;

    // Published, in declaration order.
    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};
    // Every assignment, also of the value held, shows "Pinning is" ON or OFF.
    Published<bool> isPinned{false, &objectWillChange};
    Published<bool> isInfoVisible{false, &objectWillChange};
    Published<bool> hasShade{false, &objectWillChange};
    // The shade's opacity, 0 to 1.
    Published<double> shade{0.5, &objectWillChange};
    // Where the magnifier is drawn, screen points (y up); the window follows it across screens.
    Published<Point> location{{}, &objectWillChange};
    // The middle of what is magnified, screen points (y up).
    Published<Point> mouseLocation{{}, &objectWillChange};
    // 1 to maxZoom; the capture uses its whole part.
    Published<double> zoom{1, &objectWillChange};
    // 1 to maxSizeLevel; the size uses its whole part.
    Published<double> sizeLevel{3, &objectWillChange};
    Published<MonocleShape> shape{MonocleShape::circle, &objectWillChange};
    // The last capture; none before the first and after a failed one.
    const Published<std::optional<MagnifiedImage>>& image() const { return image_; }
    // The colour of the pixel under mouseLocation in sRGB; none before the first capture and where
    // nothing readable lies below (no window and no desktop background we can read): an unknown
    // colour is never copied.
    const Published<std::optional<Color>>& color() const { return color_; }

    std::weak_ptr<WindowHandle> window;

    // Whether the grid and the centre outline are drawn: zoom 4 and more with the info shown.
    bool showsGridOverlay() const;
    // The magnifier's size in points, odd on both sides; (0, 0) without a window.
    Size monocleSize() const;
    // location in the window's own points (origin top left, y down), floored; (0, 0) without a
    // window.
    Point locationInWindow() const;

    // The speed of the animation that the change being published belongs to (1, or 2 for a shape
    // change), none for a change that is not animated. Views that follow a value read it when the
    // value arrives.
    std::optional<double> animationSpeed() const { return animationSpeed_; }

    void save() const;
    // Stops the timer and the pointer and location subscriptions for good.
    void teardown();
    // Follows location with the window, captures every 1/15 second (asleep while there is nothing
    // new to read, see captureLoop()) and follows the pointer.
    void start();
    bool isRunning() const { return subscriptions_.has_value(); }
    // Both points to the pointer and every setting to its default, in memory; unpins (with its
    // notice).
    void reset();
    // One capture of the image and the colour below the window; nothing without a window. False
    // when it read nothing: the request is the last one and nothing below changed since.
    bool capture();
    static void resetSettings();

    // Actions (MonocleActions.cpp); every one ends with a capture.
    void handleShortcut(ShortcutAction action);
    // For the shortcut viewer: the bindings and each action's keys.
    static const ShortcutsHelper<ShortcutAction>& shortcuts();
    static QString description(ShortcutAction action);
    static std::vector<ShortcutAction> actions(Category category);

private:
    void mouseMoved(Point to);
    void followScreen(Point to);
    void pinningChanged(bool pinned);
    // Runs change as part of the spring animation at the given speed.
    template <class F> void animated(double speed, F&& change);
    void moveMouse(double dx, double dy);
    void moveWindow(double dx, double dy);

    Published<std::optional<MagnifiedImage>> image_{std::nullopt, &objectWillChange};
    Published<std::optional<Color>> color_{std::nullopt, &objectWillChange};
    std::optional<double> animationSpeed_;
    // The last capture's request and the moment it read the screen: the timer repeats it only
    // when something below changed since.
    std::optional<CaptureConfig> lastCapture_;
    std::uint64_t captureStamp_ = 0;

    // Made last, cancelled first: they call into the members above.
    std::optional<std::vector<Cancellable>> subscriptions_;
    // The pinning notice; lives as long as the store, unlike the subscriptions.
    Cancellable pinningHook_;
};

template <> struct RawValues<MonocleStore::ShortcutAction> {
    using A = MonocleStore::ShortcutAction;
    // The nudge actions' names come from their blocks.
    static constexpr std::array<std::pair<A, std::string_view>, 11> others{{
        {A::increaseZoom, "increaseZoom"},
        {A::decreaseZoom, "decreaseZoom"},
        {A::increaseSize, "increaseSize"},
        {A::decreaseSize, "decreaseSize"},
        {A::increaseShade, "increaseShade"},
        {A::decreaseShade, "decreaseShade"},
        {A::toggleShade, "toggleShade"},
        {A::toggleInfo, "toggleInfo"},
        {A::togglePinning, "togglePinning"},
        {A::cycleShape, "cycleShape"},
        {A::copyColor, "copyColor"},
    }};
    static constexpr auto table = withNudgeActions(others, MonocleStore::mouseMoves, MonocleStore::windowMoves);
};

template <> struct RawValues<MonocleStore::Category> {
    using C = MonocleStore::Category;
    static constexpr std::array<std::pair<C, std::string_view>, 4> table{{
        {C::displayBehavior, "displayBehavior"},
        {C::shadeManagement, "shadeManagement"},
        {C::mouseMovement, "mouseMovement"},
        {C::windowMovement, "windowMovement"},
    }};
};

} // namespace solvandra
