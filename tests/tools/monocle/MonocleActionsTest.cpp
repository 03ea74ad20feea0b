// The Monocle's 27 actions, their texts and groups, and the key file that binds them.
#include "tools/monocle/MonocleStore.h"

#include "platform/Bundle.h"
#include "tools/monocle/MonocleTesting.h"

#include <gtest/gtest.h>

#include <set>

using namespace solvandra;

namespace {

using Action = MonocleStore::ShortcutAction;
using Category = MonocleStore::Category;
using test::MonocleDesk;

} // namespace

// Every action appears in exactly one category and has a non-empty description. It also checks two
// categories' order, sample texts and conversions from raw names.
TEST(MonocleActions, EveryActionHasItsTextAndIsListedInExactlyOneCategoryInTheViewersOrder)
{
    // A multiset, so an action listed in two categories counts 2 and fails the check below.
    std::multiset<Action> listed;
    for (const Category category : allCases<Category>()) {
        for (const Action action : MonocleStore::actions(category))
            listed.insert(action);
    }
    for (const Action action : allCases<Action>()) {
        EXPECT_EQ(listed.count(action), 1u) << rawValue(action);
        EXPECT_FALSE(MonocleStore::description(action).isEmpty()) << rawValue(action);
    }
    // With every action counted once, this total is also the number of actions.
    EXPECT_EQ(listed.size(), 27u);
    EXPECT_EQ(
        MonocleStore::actions(Category::displayBehavior),
        (std::vector<Action>{Action::increaseZoom, Action::decreaseZoom, Action::increaseSize, Action::decreaseSize,
                             Action::cycleShape, Action::toggleInfo, Action::copyColor, Action::togglePinning}));
    EXPECT_EQ(MonocleStore::actions(Category::shadeManagement),
              (std::vector<Action>{Action::toggleShade, Action::increaseShade, Action::decreaseShade}));
    EXPECT_EQ(MonocleStore::description(Action::moveMouseUpBy10), "Move mouse up by 10px");
    EXPECT_EQ(MonocleStore::description(Action::moveWindowDownBy1), "Move Window down by 1px");
    EXPECT_EQ(MonocleStore::description(Action::cycleShape), "Cycle between shapes");
    EXPECT_EQ(MonocleStore::description(Action::copyColor), "Copy color to Clipboard");
    // Actions and categories are found by raw-value strings spelled like the enum cases.
    EXPECT_EQ(fromRawValue<Action>("togglePinning"), Action::togglePinning);
    EXPECT_EQ(fromRawValue<Category>("mouseMovement"), Category::mouseMovement);
}

// Stdout is captured around the call that returns the shortcut table. Any "Invalid Shortcut" line
// printed while it is being read fails the test.
TEST(MonocleActions, TheKeyFileBindsEveryActionCleanly)
{
    ::testing::internal::CaptureStdout();
    const auto& helper = MonocleStore::shortcuts();
    const auto& table = helper.shortcuts;
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("Invalid Shortcut"), std::string::npos) << output;
    // Every action must have at least one key.
    for (const Action action : allCases<Action>())
        EXPECT_TRUE(helper.actionShortcutsMap.count(action)) << rawValue(action) << " has no key";
    // C copies: Ctrl+C is the Edit menu's Copy everywhere in the application.
    EXPECT_EQ(table.at(*KeyCombo::fromString("C")), Action::copyColor);
    // The unshifted = key zooms in, and Shift+Left moves the mouse by the larger step.
    EXPECT_EQ(table.at(*KeyCombo::fromString("=")), Action::increaseZoom);
    EXPECT_EQ(table.at(*KeyCombo::fromString("Shift+Left")), Action::moveMouseLeftBy10);
    // No action is bound to Cmd+C.
    EXPECT_FALSE(table.count(*KeyCombo::fromString("Cmd+C")));
}

TEST(MonocleActions, ZoomAndSizeStepByOneWithinTheirBoundsAndKeepFractions)
{
    MonocleDesk desk;
    MonocleStore store;
    struct Case {
        double from;
        Action action;
        double expected;
    };
    // A step that would pass a bound lands on it: 31.5 + 1 becomes 32, and 1.5 − 1 becomes 1.
    // Already at a bound, nothing changes.
    for (const Case& c : {Case{2.5, Action::increaseZoom, 3.5}, Case{2.5, Action::decreaseZoom, 1.5},
                          Case{32, Action::increaseZoom, 32}, Case{1, Action::decreaseZoom, 1},
                          Case{31.5, Action::increaseZoom, 32}, Case{1.5, Action::decreaseZoom, 1}}) {
        store.zoom = c.from;
        store.handleShortcut(c.action);
        EXPECT_EQ(store.zoom.get(), c.expected) << c.from << " " << rawValue(c.action);
    }
    for (const Case& c : {Case{3.7, Action::increaseSize, 4.7}, Case{6, Action::increaseSize, 6},
                          Case{1, Action::decreaseSize, 1}, Case{2, Action::decreaseSize, 1}}) {
        store.sizeLevel = c.from;
        store.handleShortcut(c.action);
        EXPECT_EQ(store.sizeLevel.get(), c.expected) << c.from << " " << rawValue(c.action);
    }
}

// Shade steps by 0.1 and is clamped to 0–1. Every shade step also turns hasShade on, even when the
// value is already at a bound, and toggleShade flips it.
TEST(MonocleActions, ShadeStepsStayWithinZeroToOneAndAlwaysShowTheShade)
{
    MonocleDesk desk;
    MonocleStore store;
    store.shade = 0;
    store.hasShade = false;
    store.handleShortcut(Action::decreaseShade);
    EXPECT_EQ(store.shade.get(), 0);
    EXPECT_TRUE(store.hasShade.get());

    store.shade = 1;
    store.hasShade = false;
    store.handleShortcut(Action::increaseShade);
    EXPECT_EQ(store.shade.get(), 1);
    EXPECT_TRUE(store.hasShade.get());

    store.shade = 0.5;
    store.handleShortcut(Action::decreaseShade);
    // EXPECT_NEAR because 0.5 − 0.1 is not exactly 0.4 in floating point.
    EXPECT_NEAR(store.shade.get(), 0.4, 1e-9);
    store.handleShortcut(Action::toggleShade);
    EXPECT_FALSE(store.hasShade.get());
    store.handleShortcut(Action::toggleShade);
    EXPECT_TRUE(store.hasShade.get());
}

// Each watcher records the store's animationSpeed() at the moment its property changes. Shade,
// hasShade and the info badge change at speed 1 and shape at speed 2. Zoom, pinning and everything
// reset() changes happen with no animation.
TEST(MonocleActions, ShadeInfoAndShapeChangeAsPartOfTheSpringAnimationTheRestDoesNot)
{
    MonocleDesk desk;
    MonocleStore store;
    std::vector<std::pair<std::string, std::optional<double>>> seen;
    std::vector<Cancellable> watching;
    // Subscribes to one property and logs its name with the speed current at that change. The
    // cancellables are kept in watching so the sinks stay alive for the test.
    const auto watch = [&](auto& property, std::string name) {
        watching.push_back(
            property.publisher().sink([&, name](const auto&) { seen.emplace_back(name, store.animationSpeed()); }));
    };
    watch(store.shade, "shade");
    watch(store.hasShade, "hasShade");
    watch(store.isInfoVisible, "isInfoVisible");
    watch(store.shape, "shape");
    watch(store.zoom, "zoom");
    watch(store.isPinned, "isPinned");
    // Cleared so that only the changes caused by the actions below are compared.
    seen.clear();

    store.handleShortcut(Action::increaseShade);
    store.handleShortcut(Action::toggleInfo);
    store.handleShortcut(Action::cycleShape);
    store.handleShortcut(Action::increaseZoom);
    store.handleShortcut(Action::togglePinning);
    // reset() changes zoom, shade, hasShade, shape, isPinned and isInfoVisible in that order, all
    // without animation.
    store.reset();
    using Seen = std::vector<std::pair<std::string, std::optional<double>>>;
    const Seen expected{{"shade", 1},
                        {"hasShade", 1},
                        {"isInfoVisible", 1},
                        {"shape", 2},
                        {"zoom", std::nullopt},
                        {"isPinned", std::nullopt},
                        {"zoom", std::nullopt},
                        {"shade", std::nullopt},
                        {"hasShade", std::nullopt},
                        {"shape", std::nullopt},
                        {"isPinned", std::nullopt},
                        {"isInfoVisible", std::nullopt}};
    EXPECT_EQ(seen, expected);
    // No animation speed is left set once the actions are done.
    EXPECT_FALSE(store.animationSpeed().has_value());
}

// cycleShape goes square, circle, rectangle and then back to square.
TEST(MonocleActions, ShapesCycleSquareCircleRectangleAndBack)
{
    MonocleDesk desk;
    MonocleStore store;
    store.shape = MonocleShape::rectangle;
    store.handleShortcut(Action::cycleShape);
    EXPECT_EQ(store.shape.get(), MonocleShape::square);
    store.handleShortcut(Action::cycleShape);
    EXPECT_EQ(store.shape.get(), MonocleShape::circle);
    store.handleShortcut(Action::cycleShape);
    EXPECT_EQ(store.shape.get(), MonocleShape::rectangle);
}

// While pinned, a mouse move changes mouseLocation but not location. Unpinning moves location to
// the mouse, here 500 − 10 = 490. Each toggle shows a "Pinning is" notice with ON or OFF.
TEST(MonocleActions, PinningByKeyIsAnnouncedAndUnpinningMovesTheMonocleToWhatItMagnifies)
{
    MonocleDesk desk;
    desk.pointer.location = {500, 300};
    MonocleStore store;
    store.handleShortcut(Action::togglePinning);
    EXPECT_TRUE(store.isPinned.get());
    EXPECT_EQ(MonocleDesk::lastLabelledValue(), (LabelledValue{"Pinning is", "ON"}));
    store.handleShortcut(Action::moveMouseLeftBy10);
    EXPECT_EQ(store.mouseLocation.get(), (Point{490, 300}));
    EXPECT_EQ(store.location.get(), (Point{500, 300}));
    store.handleShortcut(Action::togglePinning);
    EXPECT_FALSE(store.isPinned.get());
    EXPECT_EQ(MonocleDesk::lastLabelledValue(), (LabelledValue{"Pinning is", "OFF"}));
    EXPECT_EQ(store.location.get(), (Point{490, 300}));
}

// Positive y is up the screen. A move that would leave every screen is refused outright, not
// clamped. For example, 5 − 10 = −5 is off screen, so the point stays at 5, while 10 − 10 = 0 lies
// on the edge and is allowed.
TEST(MonocleActions, MovesGoUpOnTheScreenAndNeverLeaveEveryScreen)
{
    MonocleDesk desk;
    MonocleStore store;
    struct Case {
        Action action;
        Point from;
        Point expected;
    };
    const Case mouseCases[] = {
        {Action::moveMouseLeftBy10, {5, 300}, {5, 300}}, // beyond the leftmost screen's edge
        {Action::moveMouseLeftBy10, {10, 300}, {0, 300}}, // onto the edge itself
        {Action::moveMouseUpBy1, {100, 300}, {100, 301}}, // up is up on the screen
        {Action::moveMouseUpBy10, {100, 595}, {100, 595}}, // beyond MAIN's top edge (605)
        {Action::moveMouseUpBy10, {100, 590}, {100, 600}}, // onto it: the top edge counts
        {Action::moveMouseDownBy10, {100, 5}, {100, 5}},
        {Action::moveMouseRightBy10, {795, 500}, {795, 500}}, // SIDE is only 480 high
        {Action::moveMouseRightBy10, {795, 400}, {805, 400}}, // across to SIDE
        {Action::moveMouseRightBy1, {100, 300}, {101, 300}},
        {Action::moveMouseDownBy1, {100, 300}, {100, 299}},
    };
    for (const auto& c : mouseCases) {
        store.mouseLocation = c.from;
        store.handleShortcut(c.action);
        EXPECT_EQ(store.mouseLocation.get(), c.expected)
            << rawValue(c.action) << " from " << c.from.x << "," << c.from.y;
    }
    // The window follows the same rule: 5 − 10 is refused, but 5 − 1 = 4 is taken. Up adds to y
    // and down subtracts.
    const Case windowCases[] = {
        {Action::moveWindowLeftBy10, {5, 300}, {5, 300}},      {Action::moveWindowLeftBy1, {5, 300}, {4, 300}},
        {Action::moveWindowUpBy10, {100, 300}, {100, 310}},    {Action::moveWindowDownBy10, {100, 300}, {100, 290}},
        {Action::moveWindowRightBy10, {100, 300}, {110, 300}},
    };
    for (const auto& c : windowCases) {
        store.location = c.from;
        store.handleShortcut(c.action);
        EXPECT_EQ(store.location.get(), c.expected) << rawValue(c.action);
    }
}

// Moving the location from 795 to 805 crosses onto the side screen, and the window's frame becomes
// that screen's frame.
TEST(MonocleActions, ANewLocationOnAnotherScreenTakesTheWindowThere)
{
    MonocleDesk desk;
    test::AttachedMonocle monocle(desk);
    monocle.store.location = Point{795, 300};
    monocle.store.handleShortcut(Action::moveWindowRightBy10);
    EXPECT_EQ(monocle.window->frame(), MonocleDesk::sideFrame);
}

// Before any capture the store has no colour: nothing is written to the clipboard and a notice
// says so. After a capture the colour is copied as uppercase hex and the notice shows that text.
TEST(MonocleActions, CopyingPutsTheHexTextOfTheColourOnTheClipboardAndSaysSo)
{
    MonocleDesk desk;
    desk.addWindow(9, Rect(0, 0, 800, 600), QColor(0x0A, 0xBC, 0xDE));
    test::AttachedMonocle monocle(desk);
    // Before any capture no colour is known: nothing copied, and the user is told.
    monocle.store.handleShortcut(Action::copyColor);
    EXPECT_EQ(desk.pasteboard.writes, 0);
    EXPECT_EQ(MonocleDesk::lastText(), "No color can be read here");
    // The notice carries the tool's icon and lasts 3 (a duration of 3).
    EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "monocle-tool");
    EXPECT_EQ(Notifier::shared().lastNotice()->duration, 3);

    monocle.store.capture();
    monocle.store.handleShortcut(Action::copyColor);
    EXPECT_EQ(desk.pasteboard.text, "#0ABCDE");
    EXPECT_EQ(MonocleDesk::lastText(), "Copied #0ABCDE to Clipboard");
}

// Every action, including ones that only change settings, asks for exactly one new image.
TEST(MonocleActions, EveryActionEndsWithACaptureSoItShowsAtOnce)
{
    MonocleDesk desk;
    test::AttachedMonocle monocle(desk);
    for (const Action action : allCases<Action>()) {
        const auto before = desk.imageRequests().size();
        monocle.store.handleShortcut(action);
        EXPECT_EQ(desk.imageRequests().size(), before + 1) << rawValue(action);
    }
    // The zoom and the size act on the capture at once.
    monocle.store.zoom = 1;
    monocle.store.sizeLevel = 1;
    monocle.store.shape = MonocleShape::square;
    monocle.store.handleShortcut(Action::increaseZoom);
    EXPECT_EQ(monocle.store.image()->value().zoom(), 2);
    EXPECT_EQ(desk.imageRequests().back().rect.size, (Size{51, 51}));
}
