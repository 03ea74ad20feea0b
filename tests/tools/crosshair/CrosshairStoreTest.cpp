/*
 * Drives a CrosshairStore through the shared two-screen fixture and checks what it exposes: the
 * mode and its notices, which per-screen group is active as the pointer or keys move, the timed
 * distance measurement, keeping and deleting distances and boxes, which overlays take the mouse,
 * saved settings, snapshots and box detection. Each test either sets store or group properties
 * directly or sends actions through handleShortcut, then reads the properties, the fake clock, the
 * fake capture and the Notifier back. Pointer moves are in y-up screen points, while pivots, boxes
 * and capture rectangles are y-down from LEFT's top, so y 390 up on LEFT is 210 down.
 */
#include "tools/crosshair/CrosshairStore.h"

#include "tools/crosshair/CrosshairTesting.h"

#include "base/UserDefaults.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace solvandra;
using Action = CrosshairStore::ShortcutAction;

namespace {

using CrosshairStoreTest = test::CrosshairTest;

// Builds a kept-distance value on LEFT's full frame; the left distance is a parameter so that two
// values at one pivot can still differ.
DistanceInfo distanceAt(Point pivot, int left = 3)
{
    DistanceInfo info;
    info.pivot = pivot;
    info.container = Rect(0, 0, 800, 600);
    info.left = left;
    return info;
}

// Pairs a box with LEFT's full frame as its container.
BoundingBoxInfo boxAt(Rect box) { return {box, Rect(0, 0, 800, 600)}; }

// Yields an empty LabelledValue for a notice of another kind, so a comparison fails instead of the
// variant access throwing.
LabelledValue labelled(const NoticeMessage& message)
{
    const auto* value = std::get_if<LabelledValue>(&message);
    return value ? *value : LabelledValue{};
}

// Returns a marker string for a non-text notice, which makes a failed expectation show what kind
// of notice arrived.
QString text(const NoticeMessage& message)
{
    const auto* value = std::get_if<QString>(&message);
    return value ? *value : QString("<not a text notice>");
}

} // namespace

// SetUp has already opened the tool, so the one notice counted here comes from opening it.
TEST_F(CrosshairStoreTest, OpeningAnnouncesTheModeOnceAndAssigningTheSameModeAgainAnnouncesAndClears)
{
    EXPECT_EQ(noticeCount(), 1);
    EXPECT_EQ(labelled(lastMessage()), (LabelledValue{"Mode set to", "Crosshair"}));

    store().mode = CrosshairMode::distance;
    // Entering the distance mode measures at once at the fixture pointer (400, 300), without
    // waiting for a move or a tick.
    ASSERT_TRUE(store().distanceInfo->has_value());
    store().boundingRect = Rect(1, 2, 3, 4);
    const int before = noticeCount();
    // The assignment repeats the current value, yet it still posts a notice and drops the
    // rectangle set just above.
    store().mode = CrosshairMode::distance;
    EXPECT_EQ(noticeCount(), before + 1);
    EXPECT_EQ(labelled(lastMessage()), (LabelledValue{"Mode set to", "Distance"}));
    EXPECT_FALSE(store().boundingRect->has_value());

    // cycleMode three times comes back round, with a notice each time.
    store().mode = CrosshairMode::crosshair;
    const int start = noticeCount();
    std::vector<QString> titles;
    for (int i = 0; i < 3; ++i) {
        // Starting from crosshair, the cycle goes crosshair, distance, bounding box and back to
        // crosshair, posting one notice per step.
        store().handleShortcut(Action::cycleMode);
        titles.push_back(labelled(lastMessage()).value);
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Distance", "Bounding Box", "Crosshair"}));
    EXPECT_EQ(noticeCount(), start + 3);
    EXPECT_EQ(store().mode.get(), CrosshairMode::crosshair);
}

TEST_F(CrosshairStoreTest, TheActiveGroupFollowsThePointerExceptWhileARectangleIsShownOrOffEveryScreen)
{
    // Before any move, the pointer at (400, 300) is on LEFT, so group 0 is active.
    EXPECT_EQ(store().activeGroup.get(), group(0));
    moveTo({900, 100});
    EXPECT_EQ(store().activeGroup.get(), group(1));
    EXPECT_EQ(store().location.get(), (Point{900, 100}));
    // Above RIGHT's top edge but level with LEFT: on no screen.
    moveTo({1000, 550});
    EXPECT_EQ(store().activeGroup.get(), group(1));

    store().boundingRect = Rect(10, 10, 50, 50);
    // While a rectangle is shown, a move onto LEFT leaves the active group on RIGHT.
    moveTo({100, 100});
    EXPECT_EQ(store().activeGroup.get(), group(1));
    store().boundingRect = std::nullopt;
    moveTo({101, 100});
    EXPECT_EQ(store().activeGroup.get(), group(0));
    // The relative location is measured down from the active screen's top: 600 - 100 = 500 on
    // LEFT's 600-point height.
    EXPECT_EQ(store().relativeLocation(), (Point{101, 500}));
}

TEST_F(CrosshairStoreTest, TheDistanceModeMeasuresOnEveryMoveAndEveryTenthOfASecondOnly)
{
    // No repeating timer runs in the crosshair mode; entering the distance mode starts exactly
    // one.
    EXPECT_EQ(clock.repeatingCount(), 0);
    store().mode = CrosshairMode::distance;
    EXPECT_EQ(clock.repeatingCount(), 1);

    // Inside the block (Qt point 350, 210): the block's size.
    moveTo({350, 600 - 210});
    ASSERT_TRUE(store().distanceInfo->has_value());
    const DistanceInfo inBlock = *store().distanceInfo.get();
    EXPECT_EQ(inBlock.pivot, (Point{350, 210}));
    // The pivot sits inside the ink block, which spans x 300 to 420 and y 200 to 232 (121 x 33).
    EXPECT_EQ(inBlock.sizeText(), "121 x 33 px");

    // Keys move the point without a pointer event; the next tick measures there: the paper
    // around the block reaches the screen's edges.
    for (int i = 0; i < 5; ++i)
        store().handleShortcut(Action::moveDownBy10);
    // Five steps down and ten right take the location from (350, 390) to (450, 340) y-up, which is
    // (450, 260) y-down, off the block.
    for (int i = 0; i < 10; ++i)
        store().handleShortcut(Action::moveRightBy10);
    // Key moves do not measure by themselves; the old pivot stays until the timer fires.
    EXPECT_EQ(store().distanceInfo.get()->pivot, inBlock.pivot);
    clock.advance(0.1);
    EXPECT_EQ(store().distanceInfo.get()->pivot, (Point{450, 260}));
    // The page is 800 x 600, so the measured paper area reaches LEFT's edges.
    EXPECT_EQ(store().distanceInfo.get()->sizeText(), "800 x 600 px");

    store().mode = CrosshairMode::boundingBox;
    // Leaving the distance mode stops its timer and drops the live measurement, and later moves
    // and ticks do not bring it back.
    EXPECT_EQ(clock.repeatingCount(), 0);
    EXPECT_FALSE(store().distanceInfo->has_value());
    moveTo({350, 390});
    clock.advance(1);
    EXPECT_FALSE(store().distanceInfo->has_value());
}

TEST_F(CrosshairStoreTest, KeepingADistanceKeepsItOncePerPointAndDeletingIsAnnouncedOnlyWhenSomethingWent)
{
    store().mode = CrosshairMode::distance;
    EXPECT_FALSE(store().hasMeasurements());
    // The pivot becomes (350, 210), 50 points right of the block's left edge at x 300.
    moveTo({350, 390});
    ASSERT_TRUE(store().canAddMeasurement());
    store().handleShortcut(Action::addMeasurement);
    // A second add at the same pivot keeps nothing new.
    store().handleShortcut(Action::addMeasurement);
    // The same point with other distances is the same measurement.
    store().distanceInfo = distanceAt(store().distanceInfo.get()->pivot, 99);
    store().handleShortcut(Action::addMeasurement);
    moveTo({351, 390});
    store().handleShortcut(Action::addMeasurement);
    ASSERT_EQ(group(0)->distances->size(), 2u);
    // The first kept entry still has left = 50, so the later add at the same pivot neither
    // replaced nor updated it.
    EXPECT_EQ(group(0)->distances.get()[0].left, 50);
    EXPECT_TRUE(store().distanceInfo->has_value()); // the live measurement goes on
    EXPECT_TRUE(store().hasMeasurements());

    const int before = noticeCount();
    // Deleting clears the active group's kept distances but leaves the live measurement running.
    store().handleShortcut(Action::deleteMeasurements);
    EXPECT_TRUE(group(0)->distances->empty());
    EXPECT_EQ(noticeCount(), before + 1);
    EXPECT_EQ(text(lastMessage()), "Deleted distance measurements");

    // Nothing left: silent. The notice of the next action is the sentinel.
    store().handleShortcut(Action::deleteMeasurements);
    store().handleShortcut(Action::deleteAllMeasurements);
    store().handleShortcut(Action::cycleSensitivity);
    // Only the sensitivity notice was added after the first delete, so neither empty delete posted
    // anything.
    EXPECT_EQ(noticeCount(), before + 2);
    EXPECT_EQ(labelled(lastMessage()).title, "Sensitivity set to");

    // Kept distances on the inactive screen are also removed by deleteAllMeasurements, which names
    // them in its notice.
    group(1)->distances = {distanceAt({5, 5})};
    store().handleShortcut(Action::deleteAllMeasurements);
    EXPECT_TRUE(group(1)->distances->empty());
    EXPECT_EQ(text(lastMessage()), "Deleted all distance measurements");
}

TEST_F(CrosshairStoreTest, KeepingABoxStoresItOnceAndDeletingAPendingBoxAloneIsSilent)
{
    store().mode = CrosshairMode::boundingBox;
    const BoundingBoxInfo box = boxAt(Rect(10, 20, 30, 40));
    group(0)->boundingInfo = box;
    store().boundingRect = box.box;
    // A pending box counts as something to add.
    EXPECT_TRUE(store().canAddMeasurement());
    store().handleShortcut(Action::addMeasurement);
    // Adding moves the pending box into the kept list and clears both the pending box and the
    // shown rectangle.
    EXPECT_EQ(group(0)->boundingBoxes.get(), std::vector{box});
    EXPECT_FALSE(group(0)->boundingInfo->has_value());
    EXPECT_FALSE(store().boundingRect->has_value());

    // A box equal to a kept one (in another window size) stays pending.
    group(0)->boundingInfo = BoundingBoxInfo{box.box, Rect(0, 0, 1, 1)};
    // The pending box's rectangle matches the kept one, so the add leaves the kept list at one
    // entry and keeps the box pending.
    store().handleShortcut(Action::addMeasurement);
    EXPECT_EQ(group(0)->boundingBoxes->size(), 1u);
    EXPECT_TRUE(group(0)->boundingInfo->has_value());

    // Deleting with kept boxes clears both and says so.
    store().handleShortcut(Action::deleteMeasurements);
    // Deleting with a kept box present removes the pending box as well.
    EXPECT_TRUE(group(0)->boundingBoxes->empty());
    EXPECT_FALSE(group(0)->boundingInfo->has_value());
    EXPECT_EQ(text(lastMessage()), "Deleted bounding-box measurements");

    // Only a pending box: cleared without a word.
    const int before = noticeCount();
    group(0)->boundingInfo = box;
    store().boundingRect = box.box;
    EXPECT_TRUE(store().hasMeasurements());
    store().handleShortcut(Action::deleteMeasurements);
    EXPECT_FALSE(group(0)->boundingInfo->has_value());
    EXPECT_FALSE(store().boundingRect->has_value());
    group(1)->boundingInfo = box;
    store().handleShortcut(Action::deleteAllMeasurements);
    EXPECT_FALSE(group(1)->boundingInfo->has_value());
    store().handleShortcut(Action::cycleSensitivity);
    // Across two deletes of pending boxes and the sensitivity change, only the sensitivity notice
    // was posted.
    EXPECT_EQ(noticeCount(), before + 1);
    EXPECT_EQ(labelled(lastMessage()).title, "Sensitivity set to");

    // A kept box on the inactive screen makes deleteAllMeasurements announce itself.
    group(1)->boundingBoxes = {box};
    store().handleShortcut(Action::deleteAllMeasurements);
    EXPECT_EQ(text(lastMessage()), "Deleted all bounding-box measurements");
}

TEST_F(CrosshairStoreTest, LeavingTheBoundingBoxModeClearsPendingBoxesButKeepsWhatWasKept)
{
    store().mode = CrosshairMode::boundingBox;
    group(0)->boundingBoxes = {boxAt(Rect(1, 1, 5, 5))};
    group(1)->distances = {distanceAt({7, 7})};
    group(0)->boundingInfo = boxAt(Rect(2, 2, 5, 5));
    group(1)->boundingInfo = boxAt(Rect(3, 3, 5, 5));
    store().boundingRect = Rect(2, 2, 5, 5);

    // Leaving the bounding-box mode drops the pending boxes on every screen and the shown
    // rectangle, but keeps kept boxes and distances.
    store().mode = CrosshairMode::crosshair;
    EXPECT_FALSE(group(0)->boundingInfo->has_value());
    EXPECT_FALSE(group(1)->boundingInfo->has_value());
    EXPECT_FALSE(store().boundingRect->has_value());
    EXPECT_EQ(group(0)->boundingBoxes->size(), 1u);
    EXPECT_EQ(group(1)->distances->size(), 1u);
}

TEST_F(CrosshairStoreTest, TheOverlaysTakeTheMouseOnlyInTheBoundingBoxModeWhileActive)
{
    // Reads whether each overlay lets mouse events pass through it.
    auto ignoring = [&] { return std::pair(window(0)->ignoresMouseEvents(), window(1)->ignoresMouseEvents()); };
    tool->setActive(true);
    // Active in the crosshair mode, both overlays let the mouse through.
    EXPECT_EQ(ignoring(), std::pair(true, true));
    store().mode = CrosshairMode::boundingBox;
    EXPECT_EQ(ignoring(), std::pair(false, false));
    // Deactivating alone gives the mouse back to whatever lies below, even in the bounding-box
    // mode.
    tool->setActive(false);
    EXPECT_EQ(ignoring(), std::pair(true, true));
    tool->setActive(true);
    store().mode = CrosshairMode::distance;
    EXPECT_EQ(ignoring(), std::pair(true, true));
}

TEST_F(CrosshairStoreTest, MovesStayOnTheScreensAndCrossBetweenThem)
{
    moveTo({5, 300});
    // Ten points left of x 5 would be off every screen, so the move is refused and the location is
    // unchanged.
    store().handleShortcut(Action::moveLeftBy10);
    EXPECT_EQ(store().location.get(), (Point{5, 300}));
    store().handleShortcut(Action::moveLeftBy1);
    store().handleShortcut(Action::moveUpBy10);
    store().handleShortcut(Action::moveDownBy1);
    // The steps run 5 to 4 in x, and 300 + 10 - 1 = 309 in y, because "up" increases y in these
    // y-up points.
    EXPECT_EQ(store().location.get(), (Point{4, 309}));

    moveTo({795, 100});
    EXPECT_EQ(store().activeGroup.get(), group(0));
    // 795 + 10 = 805 lies on RIGHT at a height RIGHT covers, so the move crosses screens and makes
    // RIGHT's group active.
    store().handleShortcut(Action::moveRightBy10);
    EXPECT_EQ(store().location.get(), (Point{805, 100}));
    EXPECT_EQ(store().activeGroup.get(), group(1));
    store().handleShortcut(Action::moveRightBy1);
    EXPECT_EQ(store().location.get(), (Point{806, 100}));
}

TEST_F(CrosshairStoreTest, SensitivityCyclesWithANoticeAndOnlyItAndTheModeAreSaved)
{
    store().sensitivity = SensitivityType::high;
    // High wraps round to low.
    store().handleShortcut(Action::cycleSensitivity);
    EXPECT_EQ(store().sensitivity.get(), SensitivityType::low);
    EXPECT_EQ(labelled(lastMessage()), (LabelledValue{"Sensitivity set to", "Low"}));

    // Reset: the mode only; sensitivity and every measurement stay.
    store().mode = CrosshairMode::distance;
    group(1)->distances = {distanceAt({7, 7})};
    group(0)->boundingBoxes = {boxAt(Rect(1, 1, 5, 5))};
    // Reset takes the location from the pointer source.
    pointer.location = {123, 45};
    tool->reset();
    EXPECT_EQ(store().mode.get(), CrosshairMode::crosshair);
    EXPECT_EQ(store().location.get(), (Point{123, 45}));
    EXPECT_EQ(store().sensitivity.get(), SensitivityType::low);
    EXPECT_EQ(group(1)->distances->size(), 1u);
    EXPECT_EQ(group(0)->boundingBoxes->size(), 1u);
    EXPECT_FALSE(store().isTimerRunning());
    EXPECT_EQ(text(lastMessage()), "Crosshair has been reset");

    // The tool's reset saved both keys; a new Crosshair starts from them.
    EXPECT_EQ(UserDefaults::standard().object("crosshair.mode")->toString(), "\"crosshair\"");
    EXPECT_EQ(UserDefaults::standard().object("crosshair.sensitivity")->toString(), "\"low\"");
    store().mode = CrosshairMode::boundingBox;
    // This mode is saved when the tool closes, so the next tool opens in it.
    tool->close();
    tool.reset();
    open();
    EXPECT_EQ(store().mode.get(), CrosshairMode::boundingBox);
    EXPECT_EQ(store().sensitivity.get(), SensitivityType::low);
    EXPECT_TRUE(group(0)->boundingBoxes->empty()); // measurements live only as long as the tool

    // resetSettings restores the defaults, crosshair and medium.
    CrosshairStore::resetSettings();
    EXPECT_EQ(CrosshairStore::Keys::mode().read(), CrosshairMode::crosshair);
    EXPECT_EQ(CrosshairStore::Keys::sensitivity().read(), SensitivityType::medium);
}

TEST_F(CrosshairStoreTest, ACorruptStoredModeOrSensitivityReadsAsTheDefault)
{
    tool->close();
    tool.reset();
    // An unknown case name and malformed JSON are both read as the default value.
    UserDefaults::standard().set("crosshair.mode", QString("\"sideways\""));
    UserDefaults::standard().set("crosshair.sensitivity", QString("[1,"));
    open();
    EXPECT_EQ(store().mode.get(), CrosshairMode::crosshair);
    EXPECT_EQ(store().sensitivity.get(), SensitivityType::medium);
}

TEST_F(CrosshairStoreTest, TheSnapshotOfAKeptBoxIsTakenBelowItsOwnScreensWindow)
{
    store().mode = CrosshairMode::boundingBox;
    moveTo({100, 100});
    ASSERT_EQ(store().activeGroup.get(), group(0));
    // A box kept on RIGHT, whose camera is clicked while the pointer is on LEFT.
    const BoundingBoxInfo onRight{Rect(20, 30, 40, 10), Rect(0, 0, 640, 480)};
    group(1)->boundingBoxes = {onRight};
    capture.requests.clear();
    QGuiApplication::clipboard()->clear();
    // The box belongs to RIGHT while LEFT's group is active, so the group passed in, not the
    // active one, decides the capture.
    store().copyBoundingBoxSnapshot(onRight, *group(1));
    ASSERT_EQ(capture.requests.size(), 1u);
    const auto& request = capture.requests.front();
    EXPECT_EQ(request.windowId, window(1)->windowNumber());
    // RIGHT's top edge is 120 points below LEFT's in capture coordinates.
    EXPECT_EQ(request.rect, Rect(820, 150, 40, 10));
    // The capture is of what lies below RIGHT's overlay, so the overlay itself is left out of the
    // image.
    EXPECT_EQ(request.windowOptions, WindowListOption::onScreenBelowWindow);
    EXPECT_EQ(request.imageOptions, WindowImageOption::bestResolution | WindowImageOption::shouldBeOpaque);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat("image/png"));
    const QImage copied = QImage::fromData(data->data("image/png"), "PNG");
    EXPECT_EQ(copied.size(), QSize(40, 10));
    // The box is right of the 800-wide document window, so its pixels are the capture background.
    EXPECT_EQ(copied.pixelColor(0, 0), test::CrosshairTest::paper);
    const auto& notice = Notifier::shared().lastNotice()->content;
    EXPECT_EQ(notice.icon, "crosshair-tool");
    EXPECT_EQ(notice.image.size(), QSize(40, 10));

    // The action copies the active screen's pending box; without one nothing happens.
    capture.requests.clear();
    store().handleShortcut(Action::copyBoundingBoxSnapshot);
    // LEFT's group is active and has no pending box, so no capture is made.
    EXPECT_TRUE(capture.requests.empty());
    group(0)->boundingInfo = BoundingBoxInfo{Rect(300, 200, 121, 33), Rect(0, 0, 800, 600)};
    store().handleShortcut(Action::copyBoundingBoxSnapshot);
    ASSERT_EQ(capture.requests.size(), 1u);
    EXPECT_EQ(capture.requests.front().windowId, window(0)->windowNumber());
    // On LEFT the capture top is 0, so the box rectangle is used as it stands.
    EXPECT_EQ(capture.requests.front().rect, Rect(300, 200, 121, 33));
}

TEST_F(CrosshairStoreTest, ABoxIsDetectedInTheActiveWindowWithTheChosenSensitivity)
{
    // A faint frame around the block (difference 4): content only at high sensitivity.
    capture.windows.front().contents.setPixel(290, 190, qRgb(240, 238, 240));
    ASSERT_EQ(store().activeGroup.get(), group(0));
    const Rect dragged(280, 181, 170, 80);
    store().sensitivity = SensitivityType::medium;
    // The dragged area covers x 280 to 449 and y 181 to 260, so it contains both the block and the
    // faint pixel.
    const auto medium = store().detectBoundingBox(dragged);
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->box, Rect(300, 200, 121, 33));
    EXPECT_EQ(medium->container, Rect(0, 0, 800, 600));
    store().sensitivity = SensitivityType::high;
    // Including the faint pixel at (290, 190) widens the box to 420 - 290 + 1 = 131 by 232 - 190 +
    // 1 = 43.
    EXPECT_EQ(store().detectBoundingBox(dragged)->box, Rect(290, 190, 131, 43));
}

TEST_F(CrosshairStoreTest, TheShortcutFileBindsEveryActionAndTheCategoriesListEachOnce)
{
    const auto& map = CrosshairStore::shortcuts().actionShortcutsMap;
    std::vector<Action> listed;
    for (auto category : allCases<CrosshairStore::Category>()) {
        for (auto action : CrosshairStore::actions(category))
            listed.push_back(action);
    }
    std::vector<Action> all = allCases<Action>();
    std::sort(listed.begin(), listed.end());
    // Sorting and comparing with every case shows each action appears in exactly one category.
    EXPECT_EQ(listed, all);
    for (auto action : all) {
        EXPECT_TRUE(map.count(action)) << rawValue(action);
        EXPECT_FALSE(CrosshairStore::description(action).isEmpty());
    }
    EXPECT_EQ(CrosshairStore::shortcuts().shortcuts.at(*KeyCombo::fromString("M")), Action::cycleMode);
    EXPECT_EQ(CrosshairStore::description(Action::cycleSensitivity), "Cycle sensitivity for distance detection");
    EXPECT_EQ(fromRawValue<Action>("moveUpBy10"), Action::moveUpBy10);
    // Raw names are matched case-sensitively.
    EXPECT_FALSE(fromRawValue<Action>("MoveUpBy10"));
}
