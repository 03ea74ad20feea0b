/*
 * Exercises RulerStore, the state of the on-screen ruler: settings read from UserDefaults when a
 * store is built and written by save, conversions from the stored clockwise angle to the
 * counter-clockwise angle shown, resizing and moving, pointer offsets along the ruler, and
 * keyboard shortcut actions. Each test builds an Env first, so every store starts from empty
 * settings on one 800 by 600 screen with a fake pointer. A window is linked only where a test
 * needs one, through FakeRulerWindow::link. The test keeps the returned pointer alive, because the
 * store reads its window through lock().
 */
#include "tools/ruler/RulerStore.h"

#include "base/Animation.h"
#include "base/UserDefaults.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/TestSettings.h"
#include "tools/ruler/RulerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace solvandra;

namespace {

// NaN and infinity are fed to resize below to show that it clamps them like any other out-of-range
// delta.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Members are built in order, so the settings scope and the fake screen exist before any
// RulerStore a test constructs reads its defaults, and they outlive that store.
struct Env {
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen({0, 0, 800, 600})}};
    test::FakePointerSource pointer;
};

// Anchors and centres come out of halving and rotation, so they are compared within 1e-9 rather
// than exactly.
void expectPoint(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

} // namespace

TEST(RulerStore, EmptySettingsGiveTheDefaults)
{
    Env env;
    RulerStore store;
    EXPECT_EQ(store.angle.get(), 0);
    EXPECT_EQ(store.length.get(), 300);
    // The default location is the centre of the 800 by 600 screen.
    EXPECT_EQ(store.location.get(), (Point{400, 300}));
    EXPECT_EQ(store.unit.get(), UnitType::pixel);
    EXPECT_TRUE(store.hasCalipers.get());
    EXPECT_FALSE(store.showInRadians.get());
    EXPECT_FALSE(store.isActive.get());
    EXPECT_FALSE(store.pointerOffset.get());
    EXPECT_EQ(store.displayAngle(), 0);
    EXPECT_EQ(store.angleText(), "0.0");
    // The anchor lies half of 300 + 28 = 328, that is 164 points, left of the location, and 40
    // points below it, at y 340.
    expectPoint(store.rotationAnchor(), {400 - 164, 340});
    expectPoint(store.rotatedCentre(), {400, 300});
}

TEST(RulerStore, SavesItsSixSettingsAndReadsThemBack)
{
    Env env;
    {
        // The inner scope destroys this store before the second one is built, so the second store
        // can only get its values from what save wrote.
        RulerStore store;
        store.angle = 270;
        store.showInRadians = true;
        store.hasCalipers = false;
        store.unit = UnitType::cm;
        store.length = 123.5;
        store.location = Point{50, 60};
        store.save();
    }
    auto& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.object("ruler.angle")->toDouble(), 270);
    // Values are stored in JSON form: the unit as a quoted string and the location as an [x, y]
    // array.
    EXPECT_EQ(defaults.object("ruler.unit")->toString(), "\"cm\"");
    EXPECT_EQ(defaults.object("ruler.location")->toString(), "[50,60]");
    RulerStore again;
    EXPECT_EQ(again.angle.get(), 270);
    EXPECT_TRUE(again.showInRadians.get());
    EXPECT_FALSE(again.hasCalipers.get());
    EXPECT_EQ(again.unit.get(), UnitType::cm);
    EXPECT_EQ(again.length.get(), 123.5);
    EXPECT_EQ(again.location.get(), (Point{50, 60}));
    // The restored angle's rotation is in place before anything else happens.
    EXPECT_EQ(again.rotation, AffineTransform::rotation(270));

    // resetSettings clears the stored values, so the next store starts from the defaults again.
    RulerStore::resetSettings();
    RulerStore defaulted;
    EXPECT_EQ(defaulted.angle.get(), 0);
    EXPECT_EQ(defaulted.unit.get(), UnitType::pixel);
    EXPECT_EQ(defaulted.location.get(), (Point{400, 300}));
}

TEST(RulerStore, UnusableStoredValuesReadAsTheDefaults)
{
    Env env;
    auto& defaults = UserDefaults::standard();
    struct Case {
        const char* angle;
        const char* length;
        const char* location;
        const char* unit;
    };
    // Each row holds bad values of several kinds: non-finite numbers, out-of-range numbers such as
    // an angle of 1e300 or -400, unparseable text, wrong JSON types, an array of the wrong size
    // and an unknown unit name. Every one reads back as its default.
    for (const Case& c : {Case{"nan", "inf", "[nan,3]", "\"yard\""}, Case{"1e300", "-5", "[1e12,0]", "42"},
                          Case{"abc", "1e9", "\"here\"", "pixel"}, Case{"-400", "nan", "[1,2,3]", "[\"mm\"]"}}) {
        SCOPED_TRACE(c.angle);
        // Each value is set as a string, so the store must parse it itself.
        defaults.set("ruler.angle", QString(c.angle));
        defaults.set("ruler.length", QString(c.length));
        defaults.set("ruler.location", QString(c.location));
        defaults.set("ruler.unit", QString(c.unit));
        RulerStore store;
        EXPECT_EQ(store.angle.get(), 0);
        EXPECT_EQ(store.length.get(), 300);
        EXPECT_EQ(store.location.get(), (Point{400, 300}));
        EXPECT_EQ(store.unit.get(), UnitType::pixel);
    }
    // The values the right-angle actions leave behind are kept.
    defaults.set("ruler.angle", 360.0);
    EXPECT_EQ(RulerStore().angle.get(), 360);
    defaults.set("ruler.angle", -90.0);
    EXPECT_EQ(RulerStore().angle.get(), -90);
}

TEST(RulerStore, DisplayAngleAndAngleText)
{
    Env env;
    RulerStore store;
    struct Case {
        double angle;
        bool radians;
        double display;
        const char* text;
        bool upsideDown;
    };
    // The shown angle is 360 minus the stored one, brought into [0, 360). For example, 0.05 gives
    // 359.95, which would print as 360.0 and is shown as 0. 359.95 gives 0.05, printed rounded to
    // 0.1. In radians, 90 degrees prints as 1.57. Of these cases only 135 and 180 count as upside
    // down.
    for (const Case& c :
         {Case{0.05, false, 0, "0.0", false}, Case{359.95, false, 0.05, "0.1", false},
          Case{90, false, 270, "270.0", false}, Case{270, false, 90, "90.0", false}, Case{270, true, 90, "1.57", false},
          Case{180, true, 180, "3.14", true}, Case{360, false, 0, "0.0", false}, Case{-90, false, 90, "90.0", false},
          Case{135, false, 225, "225.0", true}}) {
        SCOPED_TRACE(c.angle);
        store.angle = c.angle;
        store.showInRadians = c.radians;
        EXPECT_NEAR(store.displayAngle(), c.display, 1e-9);
        EXPECT_EQ(store.angleText(), c.text);
        EXPECT_EQ(store.isUpsideDown(), c.upsideDown);
    }
}

TEST(RulerStore, SetAngleNormalisesAndSnapsHalvesAwayFromZero)
{
    Env env;
    RulerStore store;
    struct Case {
        double value;
        bool snap;
        double stored;
    };
    // Snapping happens before normalising: -7.5 rounds away from zero to -10 and then becomes 350,
    // and 358 snaps to 360 and then becomes 0. A tiny negative such as -1e-14 stores 0, not a
    // value just under 360.
    for (const Case& c :
         {Case{7.4, true, 5}, Case{7.5, true, 10}, Case{-7.5, true, 350}, Case{-10, false, 350}, Case{360, false, 0},
          Case{720.25, false, 0.25}, Case{-0.0, false, 0}, Case{358, true, 0}, Case{-1e-14, false, 0}}) {
        SCOPED_TRACE(c.value);
        store.setAngle(c.value, c.snap);
        EXPECT_NEAR(store.angle.get(), c.stored, 1e-9);
        EXPECT_FALSE(std::signbit(store.angle.get()));
        EXPECT_LT(store.angle.get(), 360);
    }
}

TEST(RulerStore, OnlyAnAxisAlignedRulerTakesPointerMotion)
{
    Env env;
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store);
    // The window takes mouse-moved events only at multiples of 90 degrees, including -90 and 360.
    // Turning to 45 also clears the pointer offset.
    store.angle = 0;
    EXPECT_TRUE(window->acceptsMouseMoved);
    store.pointerOffset = 12.0;
    store.angle = 45;
    EXPECT_FALSE(window->acceptsMouseMoved);
    EXPECT_FALSE(store.pointerOffset.get());
    for (double angle : {90.0, -90.0, 360.0, 270.0}) {
        store.angle = angle;
        EXPECT_TRUE(window->acceptsMouseMoved) << angle;
    }
}

TEST(RulerStore, ResizingFromEitherEnd)
{
    Env env;
    RulerStore store;
    struct Case {
        double delta;
        bool trailing;
        bool snap;
        UnitType unit;
        double angle;
        double length;
        Point location;
    };
    // Trailing resizes keep the zero end and move the centre by half the change. Leading ones keep
    // the far end, so a positive delta shortens the ruler and moves the centre toward that end.
    // The length stays within 0 and maximumExtent: -400 and NaN clamp to 0, and infinity clamps to
    // maximumExtent.
    for (const Case& c : {
             // With snap in pixels, 300 + 3 = 303 becomes 305, and the centre moves half of the 5
             // gained, to 402.5.
             Case{3, true, true, UnitType::pixel, 0, 305, {402.5, 300}},
             Case{3, true, false, UnitType::pixel, 0, 303, {401.5, 300}},
             Case{10, false, false, UnitType::pixel, 0, 290, {405, 300}},
             Case{-400, true, false, UnitType::pixel, 0, 0, {250, 300}},
             Case{400, false, false, UnitType::pixel, 0, 0, {550, 300}},
             // Turned a quarter clockwise, the leading end moves down the screen.
             Case{10, false, false, UnitType::pixel, 90, 290, {395, 310}},
             // In inches at 72 points per inch a small tick is 9 points: 300 + 1 goes to 297.
             Case{1, true, true, UnitType::inch, 0, 297, {398.5, 300}},
             Case{notANumber, true, false, UnitType::pixel, 0, 0, {250, 300}},
             Case{infinity,
                  true,
                  false,
                  UnitType::pixel,
                  0,
                  RulerStore::maximumExtent,
                  {400 + (RulerStore::maximumExtent - 300) / 2, 300}},
         }) {
        SCOPED_TRACE(testing::Message() << c.delta << (c.trailing ? " trailing" : " leading") << " at " << c.angle);
        store.length = 300;
        store.location = Point{400, 300};
        store.unit = c.unit;
        store.angle = c.angle;
        // The far end is the anchor plus the turned vector of length + 28, the box's full extent.
        // It is taken before the resize so it can be compared afterwards.
        const Point farEnd = [&] {
            const Point a = store.rotationAnchor();
            const Point along = store.rotation.apply({store.length + 28, 0});
            return Point{a.x + along.x, a.y + along.y};
        }();
        store.resize(c.delta, c.trailing, c.snap);
        EXPECT_NEAR(store.length.get(), c.length, 1e-9);
        expectPoint(store.location, c.location);
        if (!c.trailing) { // the far end stays put
            const Point a = store.rotationAnchor();
            const Point along = store.rotation.apply({store.length + 28, 0});
            expectPoint(Point{a.x + along.x, a.y + along.y}, farEnd);
        }
    }
}

TEST(RulerStore, AResizeThatLeavesTheWindowSpringsBackToItsCentre)
{
    Env env;
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store, {0, 0, 800, 600});
    std::optional<Animation> animation;
    // Each publication of location overwrites animation with the animation in effect at that
    // moment, so after each resize it holds what the resize's own change ran under.
    auto watch = store.location.publisher().sink([&](const Point&) { animation = currentAnimation(); });

    // The test rectangle hangs 80 points below the anchor: a frame ending just above the window's
    // top edge still counts as inside.
    store.location = Point{400, -70};
    // Part of the frame still meets the window, so y stays at -70 and the change is published
    // without animation.
    store.resize(-10, true, false);
    EXPECT_EQ(store.location->y, -70);
    EXPECT_FALSE(animation);

    // At y 700 the frame lies wholly below the 600-point window, so the resize sends the ruler
    // back to the window's centre under a spring.
    store.location = Point{400, 700};
    store.resize(-10, true, false);
    EXPECT_EQ(store.location.get(), (Point{400, 300}));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->curve, Animation::Curve::spring);
    EXPECT_EQ(animation->response, 0.55);
    EXPECT_EQ(animation->dampingFraction, 0.825);
}

TEST(RulerStore, MovesInScreenPointsAndCarriesTheWindowAcrossScreens)
{
    Env env;
    // Two screens side by side, the second one higher.
    env.screens.set({test::FakeScreens::screen({0, 0, 800, 600}), test::FakeScreens::screen({800, 100, 1000, 700})});
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store, {0, 0, 800, 600});
    store.move(10, 20); // dy is up the screen
    // The location's y grows downward, so moving up 20 takes it from 300 to 280.
    EXPECT_EQ(store.location.get(), (Point{410, 280}));
    // While the ruler stays on the first screen, the window is either left alone or set to its own
    // frame again.
    EXPECT_TRUE(window->frames.empty() || window->frames.back() == (Rect{0, 0, 800, 600}));

    // The centre crosses into the second screen: the window takes its frame and the ruler keeps
    // its place on screen.
    store.location = Point{790, 300};
    // 790 + 20 = 810 puts the centre past the first screen's right edge at 800.
    store.move(20, 0);
    EXPECT_EQ(window->frame(), (Rect{800, 100, 1000, 700}));
    // Across, the screen x 810 is carried over exactly: 10 into the new window. Up and down the
    // screens overlap, so the ruler keeps its 300 points above the window's bottom edge.
    EXPECT_EQ(store.location.get(), (Point{10, 400}));

    // Off every screen: the visual centre springs back to the window's centre.
    store.angle = 90;
    // With the ruler turned, the visual centre is checked through rotatedCentre. The point 500,
    // 350 is the middle of the 1000 by 700 window the ruler now lies in.
    store.move(0, 10000);
    expectPoint(store.rotatedCentre(), {500, 350});
}

TEST(RulerStore, WithoutAWindowMovesDoNothing)
{
    Env env;
    RulerStore store;
    store.move(10, 10);
    store.moveWindowToScreen({10, 10});
    EXPECT_EQ(store.location.get(), (Point{400, 300}));
}

TEST(RulerStore, PointerOffsetAlongTheRuler)
{
    Env env;
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store, {0, 0, 800, 600});
    // Anchor at x 100: the zero tick at 114.
    store.location = Point{100 + 164, 300};
    ASSERT_EQ(store.rotationAnchor().x, 100);
    // offsetAt takes y measured down from the top and hands mouseMoved the bottom-up y of the
    // 600-point screen.
    const auto offsetAt = [&](double x, double yDown) -> std::optional<double> {
        store.mouseMoved({x, 600 - yDown});
        return store.pointerOffset.get();
    };
    // Offsets round up to whole points counted from the zero tick: 0 gives 0, 0.2 gives 1, and
    // 299.5 gives 300. At exactly 300, the length itself, or left of the zero tick, there is no
    // offset.
    EXPECT_EQ(offsetAt(114, 300), 0);
    EXPECT_EQ(offsetAt(114.2, 10), 1) << "anywhere across the ruler";
    EXPECT_EQ(offsetAt(114 + 299.5, 300), 300);
    EXPECT_EQ(offsetAt(114 + 300, 300), std::nullopt);
    EXPECT_EQ(offsetAt(113.9, 300), std::nullopt);

    // Pointing left, down and up from the anchor (100, 340).
    store.angle = 180;
    EXPECT_EQ(offsetAt(100 - 14 - 20, 0), 20);
    store.angle = 90; // pointing down
    EXPECT_EQ(offsetAt(0, 340 + 14 + 30), 30);
    store.angle = 270; // pointing up
    EXPECT_EQ(offsetAt(0, 340 - 14 - 30), 30);
    store.angle = -90;
    EXPECT_EQ(offsetAt(0, 340 - 14 - 31), 31);

    // A turn off the axes, or a missing window, gives no offset at all.
    store.angle = 30;
    EXPECT_EQ(offsetAt(114, 300), std::nullopt);
    store.window.reset();
    store.angle = 0;
    EXPECT_EQ(offsetAt(114, 300), std::nullopt);
}

TEST(RulerStore, ResetGoesBackToTheDefaultsInTheMiddleOfItsScreen)
{
    Env env;
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store, {0, 0, 1000, 700});
    store.angle = 33;
    store.showInRadians = true;
    store.hasCalipers = false;
    store.unit = UnitType::mm;
    store.length = 10;
    // reset puts every setting back and recentres the ruler in the linked window, here 1000 by
    // 700, at 500, 350.
    store.reset();
    EXPECT_EQ(store.angle.get(), 0);
    EXPECT_FALSE(store.showInRadians.get());
    EXPECT_TRUE(store.hasCalipers.get());
    EXPECT_EQ(store.unit.get(), UnitType::pixel);
    EXPECT_EQ(store.length.get(), 300);
    EXPECT_EQ(store.location.get(), (Point{500, 350}));
    EXPECT_FALSE(UserDefaults::standard().object("ruler.angle")) << "reset writes nothing itself";
}

TEST(RulerStore, TeardownStopsFollowingTheAngle)
{
    Env env;
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store);
    // After teardown the window link is gone and rotation no longer follows angle, so it stays at
    // 0 after the angle changes.
    store.teardown();
    EXPECT_FALSE(store.window.lock());
    store.angle = 45;
    EXPECT_EQ(store.rotation, AffineTransform::rotation(0));
}

TEST(RulerStore, BringsARulerLeftOutsideItsWindowIntoIt)
{
    Env env;
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store, {0, 0, 800, 600});
    store.location = Point{1500, 900};
    // A ruler wholly outside its window goes to the window's centre, while one that still overlaps
    // it stays put.
    store.bringIntoWindow();
    EXPECT_EQ(store.location.get(), (Point{400, 300}));
    // Partly inside: left where it is.
    store.location = Point{790, 300};
    store.bringIntoWindow();
    EXPECT_EQ(store.location.get(), (Point{790, 300}));
}

// MARK: - Keyboard actions

TEST(RulerStoreActions, AngleSteps)
{
    Env env;
    RulerStore store;
    using A = RulerStore::ShortcutAction;
    struct Case {
        A action;
        double from;
        double to;
    };
    // increaseAngleBy1 lowers the stored angle, since the shown angle runs the other way. A
    // fractional angle lands on a whole degree: 10.5 gives 10, and 359.5 under decrease gives 360,
    // stored as 0.
    for (const Case& c : {
             // The snap steps add or take 5 and then snap: 12.5 + 5 = 17.5 rounds away to 20, as
             // 13 + 5 = 18 rounds to 20. Right-angle turns keep 360 and -90 unnormalised. 85 goes
             // on to 180 rather than 90, and a stored -90 counts as 270, so the counter-clockwise
             // turn lands on 180.
             Case{A::increaseAngleBy1, 10.5, 10},
             Case{A::increaseAngleBy1, 10, 9},
             Case{A::increaseAngleBy1, 0, 359},
             Case{A::decreaseAngleBy1, 359.5, 0},
             Case{A::decreaseAngleBy1, 0, 1},
             Case{A::decreaseAngleBySnapAngle, 12.5, 20},
             Case{A::decreaseAngleBySnapAngle, 13, 20},
             Case{A::decreaseAngleBySnapAngle, 0, 5},
             Case{A::increaseAngleBySnapAngle, 0, 355},
             Case{A::rotateCWToRightAngle, 0, 90},
             Case{A::rotateCWToRightAngle, 40, 90},
             Case{A::rotateCWToRightAngle, 85, 180},
             Case{A::rotateCWToRightAngle, 300, 360},
             Case{A::rotateCWToRightAngle, 360, 90},
             Case{A::rotateCCWToRightAngle, 0, -90},
             Case{A::rotateCCWToRightAngle, 90, 0},
             Case{A::rotateCCWToRightAngle, 95, 90},
             Case{A::rotateCCWToRightAngle, -90, 180},
         }) {
        SCOPED_TRACE(testing::Message() << rawValue(c.action) << " from " << c.from);
        store.angle = c.from;
        store.handleShortcut(c.action);
        EXPECT_NEAR(store.angle.get(), c.to, 1e-9);
    }
}

TEST(RulerStoreActions, RightAngleTurnsAreAnimatedTheShortWay)
{
    Env env;
    RulerStore store;
    std::vector<std::pair<double, bool>> seen;
    auto watch =
        store.angle.publisher().sink([&](double angle) { seen.emplace_back(angle, currentAnimation().has_value()); });
    // Drops anything recorded while subscribing, so only the changes below count.
    seen.clear();
    store.angle = 300;
    // Landing on 360 rather than 0 lets the animated turn go 60 degrees forward instead of 300
    // back.
    store.handleShortcut(RulerStore::ShortcutAction::rotateCWToRightAngle);
    // Set, normalised without animation, then turned with it.
    EXPECT_EQ(seen, (std::vector<std::pair<double, bool>>{{300, false}, {300, false}, {360, true}}));
}

TEST(RulerStoreActions, WidthAndMoveActions)
{
    Env env;
    RulerStore store;
    const auto window = test::FakeRulerWindow::link(store, {0, 0, 800, 600});
    using A = RulerStore::ShortcutAction;
    struct Case {
        A action;
        double length;
        Point location;
    };
    for (const Case& c : {
             // Plain width actions act on the trailing end, so the centre moves half the change:
             // adding 1 moves it by 0.5. The front actions keep the far end, so the centre moves
             // the other way. moveUp subtracts from the down-growing y.
             Case{A::increaseWidthBy1, 301, {400.5, 300}},
             Case{A::increaseWidthBy10, 310, {405, 300}},
             Case{A::decreaseWidthBy1, 299, {399.5, 300}},
             Case{A::decreaseWidthBy10, 290, {395, 300}},
             // From the front the zero tick moves and the far end stays.
             Case{A::increaseFrontWidthBy1, 301, {399.5, 300}},
             Case{A::increaseFrontWidthBy10, 310, {395, 300}},
             Case{A::decreaseFrontWidthBy1, 299, {400.5, 300}},
             Case{A::decreaseFrontWidthBy10, 290, {405, 300}},
             Case{A::moveUpBy1, 300, {400, 299}},
             Case{A::moveUpBy10, 300, {400, 290}},
             Case{A::moveDownBy1, 300, {400, 301}},
             Case{A::moveDownBy10, 300, {400, 310}},
             Case{A::moveLeftBy1, 300, {399, 300}},
             Case{A::moveLeftBy10, 300, {390, 300}},
             Case{A::moveRightBy1, 300, {401, 300}},
             Case{A::moveRightBy10, 300, {410, 300}},
         }) {
        SCOPED_TRACE(rawValue(c.action));
        store.length = 300;
        store.location = Point{400, 300};
        store.handleShortcut(c.action);
        EXPECT_EQ(store.length.get(), c.length);
        expectPoint(store.location, c.location);
    }
}

TEST(RulerStoreActions, DisplayActionsSayWhatTheyChanged)
{
    Env env;
    // Notices are on for the first part of this test, and the off instance below turns them off
    // again.
    test::SharedSettings notices(true);
    RulerStore store;
    using A = RulerStore::ShortcutAction;
    // Every notice from these actions carries the ruler icon, has a duration of 3 and holds a
    // label with a value.
    const auto lastNotice = [] {
        const auto& notice = Notifier::shared().lastNotice();
        EXPECT_TRUE(notice);
        EXPECT_EQ(notice->content.icon, "ruler-tool");
        EXPECT_EQ(notice->duration, 3);
        return std::get<LabelledValue>(notice->content.message);
    };

    // cycleUnit steps from the default pixel through inch, cm and mm, then back to pixel, with one
    // notice for each step.
    const std::vector<QString> units{"Inches (in)", "Centimeters (cm)", "Millimeters (mm)", "Pixels (px)"};
    for (const QString& expected : units) {
        store.handleShortcut(A::cycleUnit);
        EXPECT_EQ(lastNotice(), (LabelledValue{"Unit set to", expected}));
    }
    EXPECT_EQ(store.unit.get(), UnitType::pixel);

    store.handleShortcut(A::cycleAngleUnit);
    EXPECT_TRUE(store.showInRadians.get());
    EXPECT_EQ(lastNotice(), (LabelledValue{"Angle Unit set to", "Radians"}));
    store.handleShortcut(A::cycleAngleUnit);
    EXPECT_EQ(lastNotice(), (LabelledValue{"Angle Unit set to", "Degrees"}));

    store.handleShortcut(A::toggleCalipers);
    EXPECT_FALSE(store.hasCalipers.get());
    EXPECT_EQ(lastNotice(), (LabelledValue{"Calipers is", "OFF"}));
    store.handleShortcut(A::toggleCalipers);
    EXPECT_EQ(lastNotice(), (LabelledValue{"Calipers is", "ON"}));

    // With notices off the store still changes, and nothing is shown.
    test::SharedSettings off(false);
    const int shown = Notifier::shared().shownCount();
    store.handleShortcut(A::toggleCalipers);
    EXPECT_FALSE(store.hasCalipers.get());
    EXPECT_EQ(Notifier::shared().shownCount(), shown);
}

TEST(RulerStoreActions, CategoriesListEveryActionOnceWithItsDescription)
{
    std::vector<RulerStore::ShortcutAction> listed;
    for (auto category : allCases<RulerStore::Category>())
        for (auto action : RulerStore::actions(category))
            listed.push_back(action);
    // Lists 25 actions in all, each in exactly one category.
    EXPECT_EQ(listed.size(), 25u);
    for (auto action : allCases<RulerStore::ShortcutAction>())
        EXPECT_EQ(std::count(listed.begin(), listed.end(), action), 1) << rawValue(action);
    EXPECT_EQ(RulerStore::description(RulerStore::ShortcutAction::decreaseAngleBySnapAngle),
              QString::fromUtf8("Decrease snap angle by 5.0°"));
    EXPECT_EQ(RulerStore::actions(RulerStore::Category::displayBehavior),
              (std::vector<RulerStore::ShortcutAction>{RulerStore::ShortcutAction::cycleUnit,
                                                       RulerStore::ShortcutAction::cycleAngleUnit,
                                                       RulerStore::ShortcutAction::toggleCalipers}));
}

TEST(RulerStoreActions, TheShortcutFileBindsEveryActionWithoutFaults)
{
    // stdout is captured so that any "Invalid Shortcut" message printed while reading the file or
    // building the shortcuts fails the test.
    testing::internal::CaptureStdout();
    const auto entries = ShortcutActionReader::readMap("ruler.shortcuts");
    const auto& helper = RulerStore::shortcuts();
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(entries);
    EXPECT_EQ(output.find("Invalid Shortcut"), std::string::npos) << output;
    // helper.shortcuts is looked up by key combination, so an entry that repeats a combination
    // would leave it smaller than the entry list.
    EXPECT_EQ(helper.shortcuts.size(), entries->size()) << "two texts name one key combination";
    for (auto action : allCases<RulerStore::ShortcutAction>())
        EXPECT_TRUE(helper.actionShortcutsMap.count(action)) << rawValue(action) << " has no key";
    // Escape belongs to the application: it closes the ruler.
    EXPECT_FALSE(helper.shortcuts.count(*KeyCombo::fromString("Escape")));
}
