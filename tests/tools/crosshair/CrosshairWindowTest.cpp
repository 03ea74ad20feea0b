/*
 * Checks the crosshair overlay window of each screen: its frame, its level above the floating tool
 * windows, its style and its group. It also checks how the window handles keys. Direct keyDown and
 * keyUp calls exercise the Space tracking used in the bounding-box mode. The press helper sends
 * real Qt press and release events, which go through the keyboard shortcuts and change the shared
 * store's mode and location.
 */
#include "tools/crosshair/CrosshairWindow.h"

#include "tools/crosshair/CrosshairTesting.h"

#include <QApplication>
#include <QKeyEvent>

using namespace solvandra;

namespace {

using CrosshairWindowTest = test::CrosshairTest;

// Raw key code handed straight to KeyEvent. The Qt path below uses Qt::Key_Space instead.
constexpr std::uint16_t spaceKey = 49;

// Sends a press and then a release to the window, so each call is one full keystroke.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(window, &up);
}

} // namespace

TEST_F(CrosshairWindowTest, EachScreensOverlayCoversItAboveTheOtherToolWindows)
{
    EXPECT_EQ(window(0)->frame(), leftFrame);
    EXPECT_EQ(window(1)->frame(), rightFrame);
    EXPECT_EQ(window(0)->windowLevel(), FloatingWindow::level + 1);
    EXPECT_TRUE(window(0)->styleMask() & WindowStyleMask::fullSizeContentView);
    EXPECT_FALSE(window(0)->styleMask() & WindowStyleMask::resizable);
    EXPECT_FALSE(window(0)->hasShadow());
    EXPECT_EQ(window(1)->group(), group(1));
}

TEST_F(CrosshairWindowTest, SpaceIsHeldOnlyInTheBoundingBoxModeAndOtherKeysGoThroughTheShortcuts)
{
    // In the default mode Space is not tracked, so the flag stays false.
    window(0)->keyDown(KeyEvent{spaceKey});
    EXPECT_FALSE(store().isSpaceKeyDown.get());

    store().mode = CrosshairMode::boundingBox;
    window(0)->keyDown(KeyEvent{spaceKey});
    window(0)->keyDown(KeyEvent{spaceKey}); // a held key repeats
    EXPECT_TRUE(store().isSpaceKeyDown.get());
    // Shift+Space is another combination.
    window(0)->keyUp(KeyEvent{spaceKey, modifier::shift, false, true});
    EXPECT_TRUE(store().isSpaceKeyDown.get());
    // Only a release with no modifiers clears the flag.
    window(0)->keyUp(KeyEvent{spaceKey, 0, false, true});
    EXPECT_FALSE(store().isSpaceKeyDown.get());

    // Real key events: M cycles the mode, Shift+Left moves by 10, an unbound key does nothing.
    press(window(0), Qt::Key_M);
    // Starting from the bounding-box mode, M wraps round to the crosshair mode.
    EXPECT_EQ(store().mode.get(), CrosshairMode::crosshair);
    // Shift+Left lowers x by 10 and leaves y as it was.
    const Point before = store().location.get();
    press(window(0), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(store().location.get(), (Point{before.x - 10, before.y}));
    // Neither Q nor a Qt Space press in the crosshair mode changes the mode or the location.
    press(window(0), Qt::Key_Q);
    press(window(0), Qt::Key_Space);
    EXPECT_EQ(store().mode.get(), CrosshairMode::crosshair);
    EXPECT_EQ(store().location.get(), (Point{before.x - 10, before.y}));
}
