/*
 * Holds the ruler's settings and geometry as observable properties that all report through
 * `objectWillChange`, and does the ruler's geometry. The constructor reads each value from stored
 * defaults, replacing out-of-range ones, and subscribes to `angle` so that the rotation transform,
 * the pointer offset and mouse tracking follow every angle change. `teardown` ends that
 * subscription and drops the window. `save` writes the six values to storage; `reset` restores
 * defaults in memory, while `resetSettings` restores them in storage only. `location` is the
 * centre of the unturned box, and the box turns about `rotationAnchor`. Moves, resizes and pointer
 * readings convert between that space and window or screen positions by flipping y against a
 * frame's height.
 */
#include "tools/ruler/RulerStore.h"

#include "common/Notifier.h"
#include "base/Animation.h"
#include "base/DefaultsJson.h"
#include "base/Diagnostics.h"
#include "base/GeometryJson.h"
#include "platform/Screens.h"

#include <algorithm>
#include <cmath>

namespace solvandra {

// Explicitly instantiates the defaults coding for `UnitType`, which the unit key reads and writes.
template struct DefaultsCoding<UnitType>;

namespace {

// Bringing a ruler back into its window.
const Animation springBack = Animation::spring(0.55, 0.825);

// Accepts finite values up to `maximumExtent` of either sign; negatives are left to the callers.
bool isUsableExtent(double value) { return std::isfinite(value) && std::abs(value) <= RulerStore::maximumExtent; }

// The stored values the application writes; anything else (a hand-edited or corrupt entry) reads
// as the default.
double storedAngle()
{
    const double value = RulerStore::Keys::angle().read();
    // For example, −90 and 360 are kept as stored, while 400 or NaN read as the default 0.
    return std::isfinite(value) && std::abs(value) <= 360 ? value : RulerStore::Keys::angle().defaultValue();
}

double storedLength()
{
    const double value = RulerStore::Keys::length().read();
    // A length must also be zero or more.
    return isUsableExtent(value) && value >= 0 ? value : RulerStore::Keys::length().defaultValue();
}

Point storedLocation()
{
    const Point value = RulerStore::Keys::location().read();
    // Both coordinates must pass, or the whole point falls back to the default.
    return isUsableExtent(value.x) && isUsableExtent(value.y) ? value : RulerStore::Keys::location().defaultValue();
}

} // namespace

double normalise(double angle)
{
    // `std::remainder` brings the angle into [−180, 180]. For example, 450 gives 90, and −90 gives
    // −90, which becomes 270 below.
    const double r = std::remainder(angle, 360.0);
    const double n = r < 0 ? r + 360 : r;
    // A tiny negative remainder rounds up to 360 itself, which is 0.
    return n >= 360 ? 0 : std::abs(n);
}

// `std::round` rounds halves away from zero, so 1.5 gives 2 and −1.5 gives −2.
double nearest(double x) { return std::round(x); }

// Each key is a function-local static, built on first use and shared afterwards.
const DefaultsKey<double>& RulerStore::Keys::angle()
{
    static const DefaultsKey<double> key{"ruler.angle", 0};
    return key;
}

const DefaultsKey<bool>& RulerStore::Keys::showInRadians()
{
    static const DefaultsKey<bool> key{"ruler.showInRadians", false};
    return key;
}

const DefaultsKey<bool>& RulerStore::Keys::calipers()
{
    static const DefaultsKey<bool> key{"ruler.calipers", true};
    return key;
}

const DefaultsKey<UnitType>& RulerStore::Keys::unit()
{
    static const DefaultsKey<UnitType> key{"ruler.unit", UnitType::pixel};
    return key;
}

const DefaultsKey<double>& RulerStore::Keys::length()
{
    static const DefaultsKey<double> key{"ruler.length", 300};
    return key;
}

const DefaultsKey<Point>& RulerStore::Keys::location()
{
    static const DefaultsKey<Point> key{"ruler.location", Point{400, 300}};
    return key;
}

// Every property reports through the same `objectWillChange`, so a change to any of them notifies
// the store's observers.
RulerStore::RulerStore()
    : angle(storedAngle(), &objectWillChange),
      showInRadians(Keys::showInRadians().read(), &objectWillChange),
      hasCalipers(Keys::calipers().read(), &objectWillChange),
      unit(Keys::unit().read(), &objectWillChange),
      length(storedLength(), &objectWillChange),
      location(storedLocation(), &objectWillChange)
{
    // Delivers the restored angle at once, so the rotation matches it from the start.
    angleChangeSubscription_ = angle.sink([this](double newAngle) { angleDidChange(newAngle); });
}

// Reports the store's destruction through the diagnostics helper.
RulerStore::~RulerStore() { printDeinit(typeid(*this)); }

double RulerStore::displayAngle() const
{
    const double n = normalise(angle);
    // Gives the angle counter-clockwise. For example, a stored 270 shows as 90. A normalised angle
    // of 0.1 or less shows as 0, so 0.05 reads 0 rather than 359.95.
    return n <= 0.1 ? 0 : 360 - n;
}

QString RulerStore::angleText() const
{
    if (showInRadians)
        return QString::asprintf("%.2f", displayAngle() * 0.017453292519943295);
    return QString::asprintf("%.1f", displayAngle());
}

Point RulerStore::rotationAnchor() const
{
    // `location` is the box's centre, so the anchor lies half the full length (including both end
    // insets) before it and half the box's height away in y.
    return {location->x - (length + 2 * endInset) / 2, location->y + (handleHeight + bodyHeight) / 2};
}

// Checks the raw angle: 90 and 270 themselves, and values such as −90 or 450, do not count as
// upside down.
bool RulerStore::isUpsideDown() const { return angle > 90 && angle < 270; }

Point RulerStore::rotatedCentre() const
{
    const Point anchor = rotationAnchor();
    // The centre of the turned box is the anchor plus the turned half-diagonal.
    const Point half = rotation.apply({(length + 2 * endInset) / 2, -(handleHeight + bodyHeight) / 2});
    return {anchor.x + half.x, anchor.y + half.y};
}

void RulerStore::angleDidChange(double newAngle)
{
    rotation = AffineTransform::rotation(newAngle);
    // Only multiples of 90, negative ones included, leave no remainder. Those are the angles at
    // which pointer tracking runs and `pointerOffset` can hold a value.
    const double m = std::fmod(newAngle, 90.0);
    const bool axisAligned = m == 0; // false for a value that is not a number
    if (!axisAligned)
        pointerOffset = std::nullopt;
    if (const auto ruler = window.lock())
        ruler->setAcceptsMouseMovedEvents(axisAligned);
}

void RulerStore::save() const
{
    // Writes the current values of all six properties to stored defaults.
    Keys::angle().write(angle);
    Keys::showInRadians().write(showInRadians);
    Keys::calipers().write(hasCalipers);
    Keys::unit().write(unit);
    Keys::length().write(length);
    Keys::location().write(location);
}

void RulerStore::teardown()
{
    // Ends the angle subscription first, so no later angle change reaches a window being dropped.
    angleChangeSubscription_.cancel();
    window.reset();
}

void RulerStore::reset()
{
    // Sets the in-memory properties back to their defaults; stored values are untouched until
    // `save`.
    angle = Keys::angle().defaultValue();
    showInRadians = Keys::showInRadians().defaultValue();
    hasCalipers = Keys::calipers().defaultValue();
    unit = Keys::unit().defaultValue();
    length = Keys::length().defaultValue();
    // The middle of the screen the ruler is on: its window covers that screen.
    if (const auto ruler = window.lock()) {
        const Rect frame = ruler->frame();
        location = Point{frame.width() / 2, frame.height() / 2};
        return;
    }
    // Without a window, the centre of the first listed screen is used, or the key's default when
    // no screen is listed.
    const auto screens = Screens::list();
    location = screens.empty() ? Keys::location().defaultValue()
                               : Point{screens.front().frame.width() / 2, screens.front().frame.height() / 2};
}

void RulerStore::resetSettings()
{
    // Changes only the stored values; the properties keep what they hold now.
    Keys::angle().writeDefault();
    Keys::showInRadians().writeDefault();
    Keys::calipers().writeDefault();
    Keys::unit().writeDefault();
    Keys::length().writeDefault();
    Keys::location().writeDefault();
}

void RulerStore::setAngle(double value, bool snap)
{
    // The angle is rounded to the nearest multiple of `snapAngle`, brought into [−180, 180], then
    // normalised. For example, were `snapAngle` 15, then 97 would become 90.
    if (snap)
        value = std::remainder(nearest(value / snapAngle) * snapAngle, 360.0);
    angle = normalise(value);
}

void RulerStore::resize(double delta, bool atTrailingEnd, bool snap)
{
    // At the trailing end a positive delta lengthens the ruler; at the leading end it shortens it.
    double proposed = atTrailingEnd ? length + delta : length - delta;
    if (snap) {
        const double gap = tick(unit).small.gap;
        // Snapping rounds the length to the unit's small tick gap.
        proposed = nearest(proposed / gap) * gap;
    }
    // Not a number, below zero or beyond any screen: the nearest length a ruler can have.
    const double newLength = proposed >= 0 ? std::min(proposed, maximumExtent) : 0;
    if (atTrailingEnd) {
        const double e = newLength - length;
        length = length + e;
        // `location` moves by half the change while half the length grows by the same amount. The
        // anchor, and with it the leading end, therefore stays where it was.
        location = Point{location->x + e / 2, location->y};
    } else {
        const double e = length - newLength;
        length = length - e;
        // The anchor moves by e along the ruler's turned axis, which keeps the trailing end still.
        // For example, shrinking by 50 at angle 0 moves the anchor 50 along x.
        const Point t = rotation.apply({e, 0});
        location = Point{location->x + t.x - e / 2, location->y + t.y};
    }
    const auto ruler = window.lock();
    if (!ruler)
        return;
    const Rect frame = ruler->frame();
    const Point anchor = rotationAnchor();
    // If the unturned box at the anchor no longer meets the window's bounds, the ruler springs
    // back to the window's centre.
    const Rect test(anchor.x, anchor.y, length + 2 * endInset, handleHeight + bodyHeight);
    if (!test.intersects(Rect(0, 0, frame.width(), frame.height())))
        springBackToWindowCentre(frame);
}

void RulerStore::springBackToWindowCentre(const Rect& frame)
{
    // The move to the window's centre is animated with the spring.
    withAnimation(springBack, [&] { location = Point{frame.width() / 2, frame.height() / 2}; });
}

void RulerStore::moveWindowToScreen(Point containing)
{
    const auto ruler = window.lock();
    if (!ruler)
        return;
    for (const auto& screen : Screens::list()) {
        // The window moves to the first listed screen that contains the point; if no screen
        // contains it, nothing changes.
        if (screen.frame.contains(containing)) {
            ruler->setFrame(screen.frame, true);
            return;
        }
    }
}

void RulerStore::bringIntoWindow()
{
    const auto ruler = window.lock();
    if (!ruler)
        return;
    const Rect frame = ruler->frame();
    const Point anchor = rotationAnchor();
    const double width = length + 2 * endInset;
    const double height = handleHeight + bodyHeight;
    double minX = anchor.x, maxX = anchor.x, minY = anchor.y, maxY = anchor.y;
    // The anchor and the other three corners of the box, each turned, give the bounding box of the
    // turned ruler.
    for (const Point corner : {Point{width, 0}, Point{0, -height}, Point{width, -height}}) {
        const Point p = rotation.apply(corner);
        minX = std::min(minX, anchor.x + p.x);
        maxX = std::max(maxX, anchor.x + p.x);
        minY = std::min(minY, anchor.y + p.y);
        maxY = std::max(maxY, anchor.y + p.y);
    }
    if (!Rect(minX, minY, maxX - minX, maxY - minY).intersects(Rect(0, 0, frame.width(), frame.height())))
        location = Point{frame.width() / 2, frame.height() / 2};
}

void RulerStore::move(double dx, double dy)
{
    const auto ruler = window.lock();
    if (!ruler)
        return;
    const Rect wf = ruler->frame();
    const double height = wf.height();
    const Point c = rotatedCentre();
    // `p` is the turned centre after the move, in screen coordinates; y is flipped against the
    // window's height.
    const Point p{c.x + dx + wf.minX(), wf.minY() + (height - c.y) + dy};
    const auto screens = Screens::list();
    for (const auto& screen : screens) {
        const Rect sf = screen.frame;
        if (!sf.contains(p))
            continue;
        double x = location->x + dx;
        const double px = x + wf.minX();
        // When the target screen lies wholly beyond the window on either side, both branches give
        // `px − sf.minX()`, the position measured from the new screen's origin. Otherwise x stays
        // relative to the window.
        if (sf.minX() >= wf.maxX())
            x = px - sf.minX();
        if (sf.maxX() <= wf.minX())
            x = sf.width() - (sf.maxX() - px);
        double yUp = height - location->y + dy;
        const double py = wf.minY() + yUp;
        // The same rebasing applies to y, measured upward from the frame's bottom.
        if (sf.minY() >= wf.maxY())
            yUp = py - sf.minY();
        if (sf.maxY() <= wf.minY())
            yUp = sf.height() - (sf.maxY() - py);
        ruler->setFrame(sf, true);
        // The window takes the screen's frame, and y is flipped back against the new screen's
        // height.
        location = Point{x, sf.height() - yUp};
        return;
    }
    // Off every screen: the ruler's visual centre goes back to the window's centre.
    withAnimation(springBack, [&] {
        const Point centre{wf.width() / 2, wf.height() / 2};
        location = centre;
        const Point turned = rotatedCentre();
        // After `location` is set to the centre, `rotatedCentre` shows where the turned centre
        // landed. Since that offset does not depend on `location`, one correction puts the turned
        // centre exactly on the window's centre.
        location = Point{location->x + centre.x - turned.x, location->y + centre.y - turned.y};
    });
}

void RulerStore::mouseMoved(Point locationInWindow)
{
    const auto ruler = window.lock();
    if (!ruler) {
        pointerOffset = std::nullopt;
        return;
    }
    const double m = std::fmod(angle.get(), 90.0);
    if (m != 0) { // also when it is not a number
        pointerOffset = std::nullopt;
        return;
    }
    const double d = displayAngle();
    const Point anchor = rotationAnchor();
    // The pointer's y is flipped against the frame's height, into the space of the anchor.
    const double yDown = ruler->frame().height() - locationInWindow.y;
    double c = 0;
    if (d == 0)
        c = locationInWindow.x - anchor.x - endInset;
    else if (d == 180)
        c = (anchor.x - endInset) - locationInWindow.x;
    else if (d == 90)
        c = (anchor.y - endInset) - yDown;
    else if (d == 270)
        c = yDown - anchor.y - endInset;
    else {
        pointerOffset = std::nullopt;
        return;
    }
    // Only a reading inside [0, length) is shown, rounded up; for example, 12.2 reads 13.
    if (c >= 0 && c < length)
        pointerOffset = std::ceil(c);
    else
        pointerOffset = std::nullopt;
}

void RulerStore::rotateToRightAngle(double step)
{
    // From the normalised angle, so that a 360 or -90 left by the last turn counts as 0 or 270.
    angle = normalise(angle);
    const double previous = angle;
    // The angle is rounded to the nearest quarter turn after the step. For example, 45 plus a step
    // of 90 gives 135, which rounds to 180. And 0 plus −90 gives −90, which becomes 270.
    double r = std::remainder(nearest((previous + step) / 90) * 90, 360.0);
    if (r < 0)
        r += 360;
    // `std::abs` turns a −0 into 0.
    double target = std::abs(r);
    // Across 0 the short way round, instead of nearly a full turn back.
    if (previous >= 270 && r == 0)
        target = 360;
    else if (previous == 0 && target == 270)
        target = -90;
    // The turn to the target angle is animated with the standard animation.
    withAnimation(Animation::standard(), [&] { angle = target; });
}

void RulerStore::showNotice(const QString& title, const QString& value) const
{
    // Shows the ruler icon with the labelled value for 3, in whatever unit `Notifier::show` uses.
    Notifier::shared().show(3, Notifier::iconNotice("ruler-tool", Notifier::labelledValue(title, value)));
}

} // namespace solvandra
