#pragma once

#include "SolvandraTool/NudgeActions.h"
#include "SolvandraTool/ShortcutsHelper.h"
#include "base/Cancellable.h"
#include "base/DefaultsKey.h"
#include "base/Geometry.h"
#include "base/Published.h"
#include "base/RawValue.h"
#include "tools/ruler/RulerWindowHandle.h"
#include "tools/ruler/UnitType.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

// The two ends of the ruler: leading at the zero tick and the rotation anchor, trailing at the
// far end of the scale.
enum class CaliperSide { leading, trailing };

// The state of one open Ruler: angle, length, position in its window, unit and display options,
// the pointer's position along it, and the geometry the views and actions derive from them.
//
// Geometry lives in the ruler window's own points (origin at its top left, y down). The ruler's
// box is (length + 28) x 80, centred on `location` before it turns; it turns by `angle` degrees,
// clockwise on screen, about its bottom-leading corner, the rotation anchor.
class RulerStore {
public:
    enum class ShortcutAction {
        increaseWidthBy1,
        increaseWidthBy10,
        decreaseWidthBy1,
        decreaseWidthBy10,
        increaseFrontWidthBy1,
        increaseFrontWidthBy10,
        decreaseFrontWidthBy1,
        decreaseFrontWidthBy10,
        decreaseAngleBy1,
        increaseAngleBy1,
        decreaseAngleBySnapAngle,
        increaseAngleBySnapAngle,
        rotateCWToRightAngle,
        rotateCCWToRightAngle,
        moveLeftBy1,
        moveLeftBy10,
        moveRightBy1,
        moveRightBy10,
        moveUpBy1,
        moveUpBy10,
        moveDownBy1,
        moveDownBy10,
        cycleUnit,
        cycleAngleUnit,
        toggleCalipers,
    };

    // The groups of the shortcut viewer, in its order.
    enum class Category { displayBehavior, rotation, sizing, movement };
    // The arrow keys' moves of the ruler.
    static constexpr NudgeActions<ShortcutAction, "move"> moves{ShortcutAction::moveLeftBy1, "Move"};

    struct Keys {
        static const DefaultsKey<double>& angle();
        static const DefaultsKey<bool>& showInRadians();
        static const DefaultsKey<bool>& calipers();
        static const DefaultsKey<UnitType>& unit();
        static const DefaultsKey<double>& length();
        static const DefaultsKey<Point>& location();
    };

    static constexpr double handleHeight = 20; // the caliper-jaw row above the body
    static constexpr double bodyHeight = 60; // handles and markings
    static constexpr double endInset = 14; // width of each end handle
    static constexpr double snapAngle = 5; // degrees of every snapped turn
    // Lengths and positions beyond this many points are no ruler a screen can show: stored ones
    // read as the defaults, and no resize goes past it.
    static constexpr double maximumExtent = 100000;

    RulerStore();
    ~RulerStore();
    RulerStore(const RulerStore&) = delete;
    RulerStore& operator=(const RulerStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<double> angle;
    Published<bool> showInRadians;
    Published<bool> hasCalipers;
    Published<UnitType> unit;
    Published<double> length;
    Published<Point> location;
    Published<bool> isActive{false, &objectWillChange};
    // The pointer's distance along the ruler from the zero tick, rounded up to whole points.
    Published<std::optional<double>> pointerOffset{std::nullopt, &objectWillChange};
    // The ruler's window; set by the tool right after making it, empty once it is gone.
    std::weak_ptr<RulerWindowHandle> window;
    // The rotation by `angle`, kept in step with it.
    AffineTransform rotation;

    // The angle as a person reads it: counter-clockwise from the horizontal, in [0, 360).
    double displayAngle() const;
    // displayAngle in degrees ("%.1f") or radians ("%.2f"), without a unit sign.
    QString angleText() const;
    // The box's bottom-leading corner before turning: the pivot of the rotation.
    Point rotationAnchor() const;
    // Strictly between 90 and 270 degrees, on the stored angle as it is.
    bool isUpsideDown() const;
    // Where the box's centre lies after turning.
    Point rotatedCentre() const;

    void save() const;
    void teardown();
    void reset();
    static void resetSettings();

    // Sets the angle from a rotation gesture: normalised to [0, 360), snapped to whole multiples
    // of snapAngle when `snap`.
    void setAngle(double value, bool snap);
    // Moves one end of the ruler along its axis by delta points (positive towards the far end);
    // with `snap` the length becomes a whole number of small ticks. Never shorter than 0. A ruler
    // that leaves its window springs back to the window's centre.
    void resize(double delta, bool atTrailingEnd, bool snap);
    // Moves the ruler by screen points (dy up), carrying it, and its window, onto another screen
    // when its centre crosses over; off every screen it springs back to the window's centre.
    void move(double dx, double dy);
    // Gives the window the frame of the first screen that contains the point (screen points).
    void moveWindowToScreen(Point containing);
    // A ruler whose turned box lies wholly outside its window (a location kept from a larger
    // screen) goes to the window's centre.
    void bringIntoWindow();
    // Pointer motion at a point of the window (window points, y up from its bottom edge).
    void mouseMoved(Point locationInWindow);
    // Carries out a keyboard action.
    void handleShortcut(ShortcutAction action);

    // The Ruler's key combinations, read from "ruler.shortcuts.json" at first use.
    static const ShortcutsHelper<ShortcutAction>& shortcuts();
    // The viewer's text of an action.
    static QString description(ShortcutAction action);
    // A category's actions in display order.
    static std::vector<ShortcutAction> actions(Category category);

private:
    void angleDidChange(double newAngle);
    void rotateToRightAngle(double step);
    // The ruler goes back to the middle of its window (frame: the window's).
    void springBackToWindowCentre(const Rect& frame);
    void showNotice(const QString& title, const QString& value) const;

    Cancellable angleChangeSubscription_;
};

// [0, 360): the remainder of a by 360 moved up into range, -0 as 0.
double normalise(double angle);
// The whole number nearest to x, halves away from zero.
double nearest(double x);

template <> struct RawValues<RulerStore::ShortcutAction> {
    using A = RulerStore::ShortcutAction;
    // The nudge actions' names come from their blocks.
    static constexpr std::array<std::pair<A, std::string_view>, 17> others{{
        {A::increaseWidthBy1, "increaseWidthBy1"},
        {A::increaseWidthBy10, "increaseWidthBy10"},
        {A::decreaseWidthBy1, "decreaseWidthBy1"},
        {A::decreaseWidthBy10, "decreaseWidthBy10"},
        {A::increaseFrontWidthBy1, "increaseFrontWidthBy1"},
        {A::increaseFrontWidthBy10, "increaseFrontWidthBy10"},
        {A::decreaseFrontWidthBy1, "decreaseFrontWidthBy1"},
        {A::decreaseFrontWidthBy10, "decreaseFrontWidthBy10"},
        {A::decreaseAngleBy1, "decreaseAngleBy1"},
        {A::increaseAngleBy1, "increaseAngleBy1"},
        {A::decreaseAngleBySnapAngle, "decreaseAngleBySnapAngle"},
        {A::increaseAngleBySnapAngle, "increaseAngleBySnapAngle"},
        {A::rotateCWToRightAngle, "rotateCWToRightAngle"},
        {A::rotateCCWToRightAngle, "rotateCCWToRightAngle"},
        {A::cycleUnit, "cycleUnit"},
        {A::cycleAngleUnit, "cycleAngleUnit"},
        {A::toggleCalipers, "toggleCalipers"},
    }};
    static constexpr auto table = withNudgeActions(others, RulerStore::moves);
};

template <> struct RawValues<RulerStore::Category> {
    using C = RulerStore::Category;
    static constexpr std::array<std::pair<C, std::string_view>, 4> table{{
        {C::displayBehavior, "displayBehavior"},
        {C::rotation, "rotation"},
        {C::sizing, "sizing"},
        {C::movement, "movement"},
    }};
};

} // namespace solvandra
