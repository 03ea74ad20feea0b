/*
 * Tests MonocleTool on the fake desk through OpenMonocle: opening gives one window covering the
 * screen under the pointer, and a pointer on no screen gives none. Bound keys run store actions
 * while any other key changes nothing. Closing saves settings and stops capture, reset posts its
 * notices, and a screen change resizes the window. Keys are sent straight to the window, so their
 * effects can be checked on the next line.
 */
#include "tools/monocle/MonocleTool.h"

#include "platform/ScreenChanges.h"
#include "tools/monocle/MonocleTesting.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

using test::MonocleDesk;

// `sendEvent` delivers both events synchronously. The text argument carries the typed character
// for printable keys; arrows and F5 pass none.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(window, &up);
}

} // namespace

TEST(MonocleTool, OpeningShowsOneWindowOverTheWholeScreenUnderThePointer)
{
    MonocleDesk desk;
    // (1000, 300) is on SIDE, so the window takes SIDE's frame. Its location in the window is x
    // 1000 − 800 = 200 and y 480 − 300 = 180 counted down from SIDE's top edge.
    desk.pointer.location = {1000, 300};
    test::OpenMonocle monocle(desk);
    ASSERT_EQ(monocle.tool.windows().size(), 1u);
    MonocleWindow* window = monocle.window();
    EXPECT_EQ(monocle.tool.windows().front().get(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frame(), MonocleDesk::sideFrame);
    EXPECT_EQ(window->windowTitle(), "Monocle");
    EXPECT_EQ(window->windowLevel(), FloatingWindow::level);
    EXPECT_TRUE(window->styleMask() & WindowStyleMask::fullSizeContentView);
    EXPECT_FALSE(window->styleMask() & WindowStyleMask::resizable);
    EXPECT_FALSE(window->hasShadow());
    EXPECT_EQ(monocle.store().window.lock().get(), static_cast<WindowHandle*>(window));
    // Default size level 3 with a circle gives 301 by 301.
    EXPECT_EQ(monocle.store().monocleSize(), (Size{301, 301}));
    EXPECT_EQ(monocle.store().locationInWindow(), (Point{200, 180}));
    EXPECT_EQ(window->makeTouchBar()->defaultItemIdentifiers, std::vector<QString>{"monocle.actions"});
}

// No screen contains (−50, −50), so no window is made. Timer ticks and moves then capture nothing,
// yet shortcuts still change the store: zoom goes from 1 to 2.
TEST(MonocleTool, WithThePointerOnNoScreenItOpensWithoutAWindowAndCapturesNothing)
{
    MonocleDesk desk;
    desk.pointer.location = {-50, -50};
    test::OpenMonocle monocle(desk);
    EXPECT_TRUE(monocle.tool.windows().empty());
    EXPECT_EQ(monocle.window(), nullptr);
    desk.clock.advance(1);
    desk.moveTo({100, 100});
    monocle.store().handleShortcut(MonocleStore::ShortcutAction::increaseZoom);
    EXPECT_TRUE(desk.capture.requests.empty());
    EXPECT_EQ(monocle.store().zoom.get(), 2);
}

TEST(MonocleTool, BoundKeysRunTheirActionsAndAnyOtherKeyDoesNothingAtAll)
{
    MonocleDesk desk;
    desk.addWindow(3, Rect(0, 0, 800, 600), QColor(0x12, 0x34, 0x56));
    test::OpenMonocle monocle(desk);
    MonocleStore& store = monocle.store();
    MonocleWindow* window = monocle.window();

    // "=" raises zoom from 1 to 2 and "[" lowers the size level from 3 to 2.
    press(window, Qt::Key_Equal, Qt::NoModifier, "=");
    EXPECT_EQ(store.zoom.get(), 2);
    press(window, Qt::Key_BracketLeft, Qt::NoModifier, "[");
    EXPECT_EQ(store.sizeLevel.get(), 2);
    // Shift with Left moves the pointer location 10 points left (400 to 390). Control with Up
    // moves the location 1 point up in y-up coordinates (300 to 301).
    press(window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(store.mouseLocation.get(), (Point{390, 300}));
    press(window, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(store.location.get(), (Point{400, 301}));
    // "c" copies the colour under the pointer, window 3's 123456, as hex text with a leading "#".
    press(window, Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(desk.pasteboard.text, "#123456");

    const int notices = MonocleDesk::noticeCount();
    const int writes = desk.pasteboard.writes;
    const auto captures = desk.imageRequests().size();
    // None of these keys is bound: plain q, Control with C (unlike plain c) and F5.
    press(window, Qt::Key_Q, Qt::NoModifier, "q");
    press(window, Qt::Key_C, Qt::ControlModifier);
    press(window, Qt::Key_F5);
    EXPECT_EQ(store.zoom.get(), 2);
    EXPECT_EQ(store.sizeLevel.get(), 2);
    EXPECT_FALSE(store.isPinned.get());
    EXPECT_EQ(MonocleDesk::noticeCount(), notices);
    EXPECT_EQ(desk.pasteboard.writes, writes);
    // No action ran, so nothing was captured either.
    EXPECT_EQ(desk.imageRequests().size(), captures);
}

TEST(MonocleTool, ClosingSavesStopsCapturingAndClosesTheWindow)
{
    MonocleDesk desk;
    auto monocle = std::make_unique<test::OpenMonocle>(desk);
    // The store is kept so its state can be checked after the tool has closed.
    const auto store = monocle->tool.store;
    store->zoom = 9;
    store->shape = MonocleShape::square;
    monocle->tool.close();
    EXPECT_TRUE(monocle->tool.windows().empty());
    EXPECT_EQ(monocle->window(), nullptr);
    // The store's window reference has expired, so the window is gone with the tool.
    EXPECT_TRUE(store->window.expired()) << "the window goes with the tool";
    EXPECT_FALSE(store->isRunning());
    // The values set before closing were written to settings by `close`.
    EXPECT_EQ(MonocleStore::Keys::zoom().read(), 9);
    EXPECT_EQ(MonocleStore::Keys::shape().read(), MonocleShape::square);
    const auto before = desk.capture.requests.size();
    desk.clock.advance(1);
    desk.moveTo({10, 10});
    EXPECT_EQ(desk.capture.requests.size(), before);
}

// Two notices: the pinning turning OFF, then the reset text. The saved size level is back at its
// default of 3, so `reset` also writes settings.
TEST(MonocleTool, ResettingAnnouncesThePinningThenTheReset)
{
    MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    monocle.store().isPinned = true;
    monocle.store().sizeLevel = 6;
    const int before = MonocleDesk::noticeCount();
    monocle.tool.reset();
    EXPECT_EQ(MonocleDesk::noticeCount(), before + 2);
    EXPECT_EQ(MonocleDesk::lastText(), "Monocle has been reset");
    EXPECT_FALSE(monocle.store().isPinned.get());
    EXPECT_EQ(MonocleStore::Keys::sizeLevel().read(), 3);
}

TEST(MonocleTool, WhenItsScreenChangesTheWindowTakesTheScreensNewFrame)
{
    MonocleDesk desk;
    desk.pointer.location = {1000, 300};
    test::OpenMonocle monocle(desk);
    ASSERT_EQ(monocle.window()->frame(), MonocleDesk::sideFrame);
    const Rect wider(800, 0, 1024, 768);
    desk.screens.set({test::FakeScreens::screen(MonocleDesk::mainFrame, 1, 72, "MAIN"),
                      test::FakeScreens::screen(wider, 1, 72, "SIDE")});
    ScreenChanges::shared().screensDidChange();
    // The frame update reaches the window through the event loop, so the test waits for it instead
    // of checking at once.
    EXPECT_TRUE(test::runUntil([&] { return monocle.window()->frame() == wider; }));
}
