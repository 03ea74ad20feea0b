/*
 * Tests FrameWindow: the resize computation behind its grips, grip hit testing, mouse drags, key
 * shortcuts, activation, animated frame changes, screen choice and the locked state used while
 * recording. The fixture links a store and a 400×300 window at (100, 100) on one fake 1280×800
 * screen and lets one run loop pass settle. Rect frames grow upward from a bottom left origin,
 * while QRect and mouse points grow downward, so dragging 40 points up raises the origin y by 40.
 * A resize writes the whole frame to the store; a move alone leaves it unchanged.
 */
#include "tools/frame/FrameWindow.h"

#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/FrameView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;
using E = FrameWindow::Edge;

namespace {

class FrameWindowTest : public ::testing::Test {
protected:
    FrameWindowTest()
    {
        window = std::make_shared<FrameWindow>(store, Rect(100, 100, 400, 300));
        store->window = window;
        window->show();
        test::runOnePass();
    }

    // A press, a move and a release of the left button, in window points.
    void drag(QPoint from, QPoint to)
    {
        const QPoint global = window->mapToGlobal(from);
        const QPoint target = global + (to - from);
        QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
        QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window.get(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, window->mapFromGlobal(target), target, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &release);
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(window.get(), &event);
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    std::shared_ptr<FrameStore> store = std::make_shared<FrameStore>();
    std::shared_ptr<FrameWindow> window;
};

} // namespace

// resized works in QRect terms, with y growing down, and ignores the 9 vertical points on the
// right edge. A left edge moved 380 from 400 leaves 20, clamped to the 64 minimum with the right
// side kept, so x = 500 − 64 = 436. With the golden ratio, a height of 400 gives 400 × 1.618 ≈ 647
// wide, and a right drag of −1000 stops at height 64 and width 64 × 1.618 ≈ 104.
TEST(FrameWindowGrips, EdgesAndCornersResizeNeverBelowTheMinimumAndKeepTheAspectRatio)
{
    const QRect start(100, 100, 400, 300);
    const std::optional<Size> free;
    const std::optional<Size> horizontal = Size{FrameStore::goldenRatio, 1};
    const struct {
        const char* name;
        int edges;
        QPoint delta;
        std::optional<Size> ratio;
        QRect result;
    } cases[] = {
        {"right", E::right, {50, 9}, free, QRect(100, 100, 450, 300)},
        {"left", E::left, {-30, 0}, free, QRect(70, 100, 430, 300)},
        {"bottom", E::bottom, {0, 20}, free, QRect(100, 100, 400, 320)},
        {"top", E::top, {0, 20}, free, QRect(100, 120, 400, 280)},
        {"top left corner", E::top | E::left, {10, -10}, free, QRect(110, 90, 390, 310)},
        {"left past the minimum", E::left, {380, 0}, free, QRect(436, 100, 64, 300)},
        {"bottom past the minimum", E::bottom, {0, -1000}, free, QRect(100, 100, 400, 64)},
        {"golden right", E::right, {85, 0}, horizontal, QRect(100, 100, 485, 300)},
        {"golden bottom", E::bottom, {0, 100}, horizontal, QRect(100, 100, 647, 400)},
        {"golden top", E::top, {0, -100}, horizontal, QRect(100, 0, 647, 400)},
        {"golden narrow", E::right, {-1000, 0}, horizontal, QRect(100, 100, 104, 64)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameWindow::resized(start, c.edges, c.delta, c.ratio), c.result) << c.name;
}

// The grip band is a few points wide: (396, 297) is three points from both the right and bottom
// edges and takes both, while the middle takes none and drags the window instead.
TEST_F(FrameWindowTest, GrabsTheEdgesNearTheBorderAndMovesFromAnywhereElse)
{
    EXPECT_EQ(window->edgesAt({0, 150}), E::left);
    EXPECT_EQ(window->edgesAt({399, 150}), E::right);
    EXPECT_EQ(window->edgesAt({200, 2}), E::top);
    EXPECT_EQ(window->edgesAt({396, 297}), E::right | E::bottom);
    EXPECT_EQ(window->edgesAt({200, 150}), E::none);

    // Dragging the right edge resizes: the store follows.
    drag({398, 150}, {448, 150});
    EXPECT_EQ(window->frame(), Rect(100, 100, 450, 300));
    EXPECT_EQ(store->frame.get(), Rect(100, 100, 450, 300));

    // Dragging the inside moves the window; a move alone leaves the store's frame as it was.
    drag({200, 150}, {230, 110});
    // Thirty right and forty up in window points move the origin from (100, 100) to (130, 140).
    EXPECT_EQ(window->frame(), Rect(130, 140, 450, 300));
    EXPECT_EQ(store->frame.get(), Rect(100, 100, 450, 300));

    // A resize from the top left moves the origin with it: the store takes the whole frame.
    drag({1, 1}, {11, 21});
    // The top left corner dragged 10 right and 20 down gives 440 by 280; with the origin at the
    // bottom left, only x changes, to 140.
    EXPECT_EQ(window->frame(), Rect(140, 140, 440, 280));
    EXPECT_EQ(store->frame.get(), Rect(140, 140, 440, 280));
}

// A plain arrow moves 1 point and Shift moves 10; Alt with an arrow resizes by 1 and updates the
// store. Q is bound to nothing, yet its event is still accepted and the frame stays as it was.
TEST_F(FrameWindowTest, KeysGoThroughTheShortcutTableAndUnboundKeysAreDropped)
{
    press(Qt::Key_Right);
    EXPECT_EQ(window->frame().origin, (Point{101, 100}));
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(window->frame().origin, (Point{101, 110}));
    press(Qt::Key_B);
    EXPECT_TRUE(store->hasThickBorder.get());
    press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(window->frame().size, (Size{401, 300}));
    EXPECT_EQ(store->frame->size, (Size{401, 300}));

    const Rect before = window->frame();
    QKeyEvent unbound(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &unbound);
    EXPECT_TRUE(unbound.isAccepted());
    EXPECT_EQ(window->frame(), before);
}

// Activation clears the two panel states, the save file panel and the missing directory alert, but
// a sheet's dialog survives even a second activation.
TEST_F(FrameWindowTest, BecomingKeyEndsALeftoverPanelStateButASheetKeepsItsDialog)
{
    const auto activate = [&] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &event);
    };
    for (auto panel : {VisibleDialogType::snapshotSaveFile, VisibleDialogType::missingCaptureDirectoryAlert}) {
        store->visibleDialog = panel;
        activate();
        EXPECT_EQ(store->visibleDialog.get(), VisibleDialogType::none);
    }
    // The directory panel closing hands the frame the focus just as Alt opened the options.
    for (auto sheet : {VisibleDialogType::recordingConfigurator, VisibleDialogType::customPresetName}) {
        store->visibleDialog = sheet;
        activate();
        // The pass lets the view create the sheet before the second activation arrives.
        test::runOnePass();
        activate();
        EXPECT_EQ(store->visibleDialog.get(), sheet);
        EXPECT_TRUE(window->view()->configureRecordingSheet() || window->view()->savePresetSheet());
        store->visibleDialog = VisibleDialogType::none;
        test::runOnePass();
    }
}

TEST_F(FrameWindowTest, AnAnimatedChangeAnswersItsTargetAtOnceAndLandsThere)
{
    window->setWindowFrame(Rect(100, 100, 300 * FrameStore::goldenRatio, 300), true);
    // windowFrame reports the target at once while frame trails it until the animation lands; 300
    // × goldenRatio ≈ 485.4 ends as width 485.
    EXPECT_EQ(window->windowFrame(), Rect(100, 100, 300 * FrameStore::goldenRatio, 300));
    ASSERT_TRUE(test::runUntil([&] { return window->windowFrame() == window->frame(); }, 2000));
    EXPECT_EQ(window->frame(), Rect(100, 100, 485, 300));
    EXPECT_EQ(store->frame->size, (Size{485, 300}));

    // A change without animation ends a running one where it was going, then applies.
    window->setWindowFrame(Rect(100, 100, 500, 500), true);
    window->setWindowFrame(Rect(50, 60, 200, 100), false);
    EXPECT_EQ(window->frame(), Rect(50, 60, 200, 100));
    // The stopped animation never moves it again: wait past its end.
    bool past = false;
    // Waiting twice the animation length shows the stopped animation makes no later move.
    QTimer::singleShot(FrameWindow::animationMilliseconds * 2, [&] { past = true; });
    ASSERT_TRUE(test::runUntil([&] { return past; }));
    EXPECT_EQ(window->frame(), Rect(50, 60, 200, 100));
}

// The middle of Rect(1200, 100, 400, 300) is at x 1400, past 1280 and so on the right screen; with
// a single screen far away, screen() is empty.
TEST_F(FrameWindowTest, TheWindowsScreenIsTheOneUnderItsMiddle)
{
    screens.set({test::FakeScreens::screen(Rect(0, 0, 1280, 800), 1, 72, "left"),
                 test::FakeScreens::screen(Rect(1280, 0, 1280, 800), 2, 144, "right")});
    window->setWindowFrame(Rect(1200, 100, 400, 300), false);
    ASSERT_TRUE(window->screen());
    EXPECT_EQ(window->screen()->name, "right");
    EXPECT_EQ(window->windowNumber(), static_cast<std::uint32_t>(window->winId()));
    screens.set({test::FakeScreens::screen(Rect(3000, 3000, 100, 100))});
    EXPECT_FALSE(window->screen());
}

// Locking turns off mouse handling, background moving and the resizable style, so edgesAt finds no
// grip, and neither drags nor setWindowFrame calls, animated or not, change frame or windowFrame.
// Clicks keep passing while locked even when the application becomes active.
TEST_F(FrameWindowTest, LockedForARecordingItKeepsItsPlaceAndSizeAndLetsClicksThroughUntilUnlocked)
{
    window->setLocked(true);
    EXPECT_TRUE(window->isLocked());
    EXPECT_TRUE(window->ignoresMouseEvents());
    EXPECT_FALSE(window->isMovableByWindowBackground());
    EXPECT_FALSE(window->styleMask() & WindowStyleMask::resizable);
    EXPECT_EQ(window->edgesAt({0, 150}), E::none);
    // Neither the user's drags nor the Frame's own changes move or resize it.
    drag({398, 150}, {448, 150});
    drag({200, 150}, {230, 110});
    window->setWindowFrame(Rect(0, 0, 200, 200), false);
    window->setWindowFrame(Rect(0, 0, 300, 300), true);
    EXPECT_EQ(window->frame(), Rect(100, 100, 400, 300));
    EXPECT_EQ(window->windowFrame(), Rect(100, 100, 400, 300));
    // Activating the application (a click on the Stop button) keeps the clicks passing through.
    window->setApplicationActive(true);
    EXPECT_TRUE(window->ignoresMouseEvents());

    window->setLocked(false);
    EXPECT_FALSE(window->ignoresMouseEvents());
    EXPECT_TRUE(window->isMovableByWindowBackground());
    EXPECT_TRUE(window->styleMask() & WindowStyleMask::resizable);
    drag({398, 150}, {448, 150});
    EXPECT_EQ(window->frame(), Rect(100, 100, 450, 300));

    // Unlocked while the application is inactive: the clicks pass until it is active again.
    window->setApplicationActive(false);
    window->setLocked(true);
    window->setLocked(false);
    EXPECT_TRUE(window->ignoresMouseEvents());
    window->setApplicationActive(true);
    EXPECT_FALSE(window->ignoresMouseEvents());
}
