/*
 * Drives a real LensTool on the offscreen Qt desktop through synthetic key, wheel and mouse
 * events, then checks its windows, its LensStore and the stored user defaults. Each test builds a
 * LensOnDesk, opens the tool, acts and asserts, and the fixture closes whatever is still open.
 * Frames use a y-up origin: with the lens at Rect(100, 100, 400, 300), its top edge is at y 400.
 * The helpers send events straight to a widget with QApplication::sendEvent, so nothing waits on
 * the window system's own event delivery.
 */
#include "tools/lens/LensTool.h"

#include "tools/lens/ImageView.h"
#include "common/HostingView.h"
#include "platform/Screens.h"
#include "support/Focus.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "tools/lens/ColorPaletteWindow.h"
#include "tools/lens/InfoWindow.h"
#include "tools/lens/LensView.h"
#include "tools/lens/LensWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// The Lens on the offscreen desktop: the windows are real Qt windows, so the screens are Qt's.
struct LensOnDesk {
    // Resets the screen list to none, so Screens reports the Qt offscreen platform's own screens
    // unless a test sets its own.
    LensOnDesk() { Screens::useList(std::nullopt); }
    // Closes only when windows are still open, so tests that already called close are not closed a
    // second time.
    ~LensOnDesk()
    {
        if (!tool.windows().empty())
            tool.close();
    }
    // Declared before tool, so the desk outlives the tool: members are destroyed in reverse order.
    test::LensDesk desk;
    LensTool tool{QUuid::createUuid()};
    LensStore& store() { return *tool.store; }
};

// Sends only a key press, with no release; the tool is expected to act on the press alone.
void sendKey(QWidget* window, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(window, &press);
}

// Wheel delta goes in angleDelta's y, with no pixel delta; 120 is one standard notch.
void wheel(QWidget* target, int deltaY)
{
    const QPointF at(10, 10);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The changing button is Left for press and release and NoButton for moves, while held gives the
// buttons down during the event.
void mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held)
{
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Waits until the panel is both detached from the lens and hidden, giving up at the limit of 3000
// passed to runUntil.
bool detached(AttachedWindow* panel)
{
    return test::runUntil([panel] { return !panel->isAttached() && !panel->isVisible(); }, 3000);
}

} // namespace

TEST(LensTool, OpeningShowsTheLensWindowWithTheInformationAboveAndThePaletteOnTheLeft)
{
    LensOnDesk lens;
    lens.tool.open();
    ASSERT_EQ(lens.tool.windows().size(), 3u);
    LensWindow* main = lens.tool.mainWindow();
    EXPECT_EQ(lens.tool.windows()[0].get(), main);
    EXPECT_EQ(lens.tool.windows()[1].get(), lens.tool.paletteWindow());
    EXPECT_EQ(lens.tool.windows()[2].get(), lens.tool.infoWindow());
    EXPECT_EQ(main->windowTitle(), "Lens");
    EXPECT_EQ(main->frame(), Rect(100, 100, 400, 300));
    EXPECT_TRUE(main->hasShadow());
    EXPECT_TRUE(main->isMovableByWindowBackground());
    EXPECT_EQ(lens.store().window.lock().get(), static_cast<WindowHandle*>(main));

    InfoWindow* info = lens.tool.infoWindow();
    ColorPaletteWindow* palette = lens.tool.paletteWindow();
    ASSERT_TRUE(info->isAttached());
    ASSERT_TRUE(palette->isAttached());
    EXPECT_EQ(main->childWindows(), (std::vector<FloatingWindow*>{info, palette}));
    // Information: its left edge on the lens's, its bottom 1 point above the lens's top.
    EXPECT_EQ(info->frame().origin, (Point{100, 401}));
    // Palette: its right edge 1 point left of the lens, its top 65 points above the lens's top.
    const Rect p = palette->frame();
    // The palette's right edge is one point left of the lens's left edge at 100. Its top is 65
    // points above the lens's top at 400. That puts its origin at (33, 165).
    EXPECT_EQ(p.maxX(), 99);
    EXPECT_EQ(p.maxY(), 465);
    EXPECT_EQ(p.size, (Size{66, 300}));

    // The panels follow the lens window.
    main->setFrameOrigin({150, 120});
    // The lens's top moves to 120 + 300 = 420, so the info panel's bottom follows to 421.
    EXPECT_EQ(info->frame().origin, (Point{150, 421}));
    EXPECT_EQ(palette->frame().maxX(), 149);
}

TEST(LensTool, AStoredOverlayOfNoneLeavesOnlyTheLensWindowAndCyclingBringsThePanelsBack)
{
    LensOnDesk lens;
    // Written before the second tool is built, so that tool picks up the stored overlay of none;
    // the fixture's own tool is never opened.
    LensStore::Keys::overlayType().write(OverlayType::none);
    LensTool tool(QUuid::createUuid());
    tool.open();
    ASSERT_TRUE(detached(tool.infoWindow()));
    ASSERT_TRUE(detached(tool.paletteWindow()));
    EXPECT_TRUE(tool.mainWindow()->isVisible());

    // Cycling from none shows only the information panel.
    tool.store->handleShortcut(LensStore::ShortcutAction::cycleOverlay); // info
    EXPECT_TRUE(tool.infoWindow()->isAttached());
    EXPECT_FALSE(tool.paletteWindow()->isAttached());
    // Setting the overlay directly, not through the shortcut, must also detach and attach the
    // panels.
    tool.store->overlayType = OverlayType::color;
    ASSERT_TRUE(detached(tool.infoWindow()));
    EXPECT_TRUE(tool.paletteWindow()->isAttached());
    // Cycling from color brings both panels back.
    tool.store->handleShortcut(LensStore::ShortcutAction::cycleOverlay); // all
    EXPECT_TRUE(tool.infoWindow()->isAttached());
    EXPECT_TRUE(tool.paletteWindow()->isAttached());
    tool.close();
}

TEST(LensTool, TheWheelZoomsInWholeStepsWithinOneTo64)
{
    LensOnDesk lens;
    lens.tool.open();
    // Synthetic wheel events do not travel up from a child as the window system's do.
    QWidget* over = lens.tool.mainWindow();
    struct Case {
        double from;
        int delta;
        double to;
    };
    // Expected results: one notch (120) adds one step, and 40 or -100 is less than a notch and
    // adds none. Large deltas clamp at 1 and 64. A fractional zoom lands on a whole step: 3.4 with
    // 10 gives 3, and 2.5 with 0 gives 3.
    const Case cases[] = {{3, 120, 4},  {3, 40, 3},  {3, -1000, 1}, {60, 10000, 64},
                          {3.4, 10, 3}, {2.5, 0, 3}, {3, -100, 3}};
    for (const auto& c : cases) {
        lens.store().zoom = c.from;
        wheel(over, c.delta);
        EXPECT_EQ(lens.store().zoom.get(), c.to) << c.from << " " << c.delta;
    }
    // Frozen or not.
    lens.store().isFrozen = true;
    lens.store().zoom = 5;
    // Two notches while frozen still zoom by one step only, from 5 to 6, so the step count does
    // not scale with the delta here.
    wheel(over, 240);
    EXPECT_EQ(lens.store().zoom.get(), 6);
}

TEST(LensTool, AKeyBoundInTheShortcutFileActsInEachOfTheThreeWindowsAndOtherKeysDoNothing)
{
    LensOnDesk lens;
    lens.tool.open();
    auto& store = lens.store();
    bool grid = store.hasPixelGrid.get();
    for (QWidget* window :
         std::initializer_list<QWidget*>{lens.tool.mainWindow(), lens.tool.infoWindow(), lens.tool.paletteWindow()}) {
        // G is sent to each of the three windows in turn, and each press must flip the pixel grid
        // once.
        sendKey(window, Qt::Key_G, "g");
        grid = !grid;
        EXPECT_EQ(store.hasPixelGrid.get(), grid) << window->windowTitle().toStdString();
    }
    // Through the focused content view, as the window system delivers it.
    sendKey(lens.tool.mainWindow()->contentView(), Qt::Key_Equal, "=");
    EXPECT_EQ(store.zoom.get(), 2);

    // Taken before sending Q, which has no binding, so the test can show that an unbound key
    // neither changes settings nor shows a notice.
    const int notices = Notifier::shared().shownCount();
    const auto before = store.zoom.get();
    for (QWidget* window :
         std::initializer_list<QWidget*>{lens.tool.mainWindow(), lens.tool.infoWindow(), lens.tool.paletteWindow()})
        sendKey(window, Qt::Key_Q, "q");
    EXPECT_EQ(store.hasPixelGrid.get(), grid);
    EXPECT_EQ(store.zoom.get(), before);
    EXPECT_EQ(Notifier::shared().shownCount(), notices);
}

TEST(LensTool, ALiveResizeStopsFollowingTheMouseAndCapturingUntilItEnds)
{
    LensOnDesk lens;
    lens.tool.open();
    auto& store = lens.store();
    LensWindow* window = lens.tool.mainWindow();
    QWidget* right = window->resizeGrip(Qt::RightEdge);
    ASSERT_TRUE(right);
    const Point before = store.location().get();

    // Pressing a resize grip alone starts a live resize, and stops both the capture timer and the
    // mouse subscription.
    mouse(right, QEvent::MouseButtonPress, QPoint(2, 100), Qt::LeftButton);
    EXPECT_TRUE(window->inLiveResize());
    EXPECT_FALSE(store.timerSubscription.isActive());
    EXPECT_FALSE(store.mouseSubscription.isActive());
    // The pointer moves during the resize, but the lens location must stay where it was.
    lens.desk.pointer.move({before.x + 30, before.y + 30});
    EXPECT_EQ(store.location().get(), before);

    // A drag of 50 to the right widens the frame from 400 to 450, and the store's size follows.
    mouse(right, QEvent::MouseMove, QPoint(52, 100), Qt::LeftButton);
    EXPECT_EQ(window->frame(), Rect(100, 100, 450, 300));
    EXPECT_EQ(store.size.get(), (Size{450, 300}));
    mouse(right, QEvent::MouseButtonRelease, QPoint(52, 100), Qt::NoButton);
    EXPECT_FALSE(window->inLiveResize());
    // Releasing ends the resize and restarts capture, so the next pointer move is followed again.
    EXPECT_TRUE(store.timerSubscription.isActive());
    lens.desk.pointer.move({before.x + 40, before.y + 40});
    EXPECT_EQ(store.location().get(), (Point{before.x + 40, before.y + 40}));

    // The left edge: the right edge stays, and never narrower than the smallest lens.
    QWidget* left = window->resizeGrip(Qt::LeftEdge);
    mouse(left, QEvent::MouseButtonPress, QPoint(1, 50), Qt::LeftButton);
    // A drag of 400 to the right would leave 50 wide. It is held at 256 instead, with the right
    // edge kept at 550, so x becomes 550 - 256 = 294.
    mouse(left, QEvent::MouseMove, QPoint(401, 50), Qt::LeftButton);
    mouse(left, QEvent::MouseButtonRelease, QPoint(401, 50), Qt::NoButton);
    EXPECT_EQ(window->frame(), Rect(294, 100, 256, 300));
    EXPECT_EQ(store.size.get(), (Size{256, 300}));
    // The top-right corner: the bottom-left corner stays.
    QWidget* corner = window->resizeGrip(Qt::TopEdge | Qt::RightEdge);
    mouse(corner, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton);
    // Widget y runs down, so -20 in y grows the height. Both dimensions grow by 20, to 276 x 320.
    // The y-up origin at the bottom-left stays at (294, 100).
    mouse(corner, QEvent::MouseMove, QPoint(24, -16), Qt::LeftButton);
    mouse(corner, QEvent::MouseButtonRelease, QPoint(24, -16), Qt::NoButton);
    EXPECT_EQ(window->frame(), Rect(294, 100, 276, 320));
}

TEST(LensTool, ADragOnTheLensMovesTheWindowUnlessPixelSelectionTakesIt)
{
    LensOnDesk lens;
    lens.tool.open();
    LensWindow* window = lens.tool.mainWindow();
    QWidget* lensView = window->lensView();
    mouse(lensView, QEvent::MouseButtonPress, QPoint(150, 200), Qt::LeftButton);
    // The drag is +20 in x and -10 in widget y. In y-up frame coordinates that moves the origin
    // from (100, 100) to (120, 110).
    mouse(lensView, QEvent::MouseMove, QPoint(170, 190), Qt::LeftButton);
    mouse(lensView, QEvent::MouseButtonRelease, QPoint(170, 190), Qt::NoButton);
    EXPECT_EQ(window->frame().origin, (Point{120, 110}));

    lens.store().isSelectingPixels = true;
    // Lets the store change reach the view, so the selection rectangle exists before it is
    // queried.
    test::runOnePass();
    QWidget* selection = window->lensView()->selectionRectangle();
    ASSERT_TRUE(selection);
    // A drag on the selection rectangle makes a pixel selection and must leave the window where
    // the first drag put it.
    mouse(selection, QEvent::MouseButtonPress, QPoint(203, 149), Qt::LeftButton);
    mouse(selection, QEvent::MouseMove, QPoint(230, 160), Qt::LeftButton);
    mouse(selection, QEvent::MouseButtonRelease, QPoint(230, 160), Qt::NoButton);
    EXPECT_EQ(window->frame().origin, (Point{120, 110}));
    EXPECT_TRUE(lens.store().selection().get());
}

TEST(LensTool, ClosingWritesEveryLensSettingAndClosesTheThreeWindows)
{
    LensOnDesk lens;
    lens.tool.open();
    // Copied before close, because close empties windows() while the tests below still check that
    // these windows are hidden.
    const auto windows = lens.tool.windows();
    lens.store().zoom = 7;
    lens.tool.close();
    // All thirteen lens keys must be in the defaults after close, not only the zoom that was
    // changed.
    for (const char* key : {"lens.size", "lens.pixelGrid", "lens.crosshair", "lens.retinaPixels", "lens.zoom",
                            "lens.backgroundColor", "lens.contrastChecker", "lens.colorFormat", "lens.visionType",
                            "lens.colorSpace", "lens.overlayType", "lens.palettes", "lens.selectedPalette"})
        EXPECT_TRUE(UserDefaults::standard().contains(key)) << key;
    EXPECT_EQ(LensStore::Keys::zoom().read(), 7);
    for (const auto& window : windows)
        EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(lens.tool.windows().empty());
    EXPECT_FALSE(lens.tool.mainWindow());
    // After close the store's weak window handle must be expired.
    EXPECT_TRUE(lens.store().window.expired());
}

TEST(LensTool, ResettingPutsTheLensBackToItsDefaultSizeAndSaysSo)
{
    LensOnDesk lens;
    lens.tool.open();
    // Setting the store size resizes the window at once, without waiting for an event pass.
    lens.store().size = Size{600, 450};
    EXPECT_EQ(lens.tool.mainWindow()->frame().size, (Size{600, 450}));
    lens.tool.reset();
    EXPECT_EQ(lens.tool.mainWindow()->frame(), Rect(100, 100, 400, 300));
    EXPECT_EQ(std::get<QString>(Notifier::shared().lastNotice()->content.message), "Lens has been reset");
    // Reset also writes the default size back to the stored defaults, not only to the window.
    EXPECT_EQ(LensStore::Keys::size().read(), (Size{400, 300}));
}

TEST(LensTool, TheLensWindowOffersItsTouchBarItems)
{
    LensOnDesk lens;
    lens.tool.open();
    EXPECT_EQ(lens.tool.mainWindow()->touchBar()->defaultItemIdentifiers,
              (std::vector<QString>{"lens.actions", "fixedSpaceLarge", "lens.actions.colorFormat"}));
}

TEST(LensTool, ANewLensOpensOnTheScreenOfTheFocusedWindowElseOnTheOneUnderThePointer)
{
    test::LensDesk desk;
    // Two screens side by side; the offscreen platform's own screen is the primary one.
    desk.screens.set({test::FakeScreens::screen(Rect(0, 0, 800, 600), 1, 72, "LensMainA"),
                      test::FakeScreens::screen(Rect(800, 0, 1024, 768), 1, 72, "LensMainB")});
    // Each call opens and closes its own tool, so every placement starts fresh; an empty Rect is
    // returned if no main window appeared.
    const auto openLens = [] {
        LensTool tool{QUuid::createUuid()};
        tool.open();
        const Rect frame = tool.mainWindow() ? tool.mainWindow()->frame() : Rect();
        tool.close();
        return frame;
    };

    // A window of ours with the focus on the second screen, the pointer on the first; the window
    // stands clear of the Lens's place, so the Lens keeps it.
    desk.pointer.location = {100, 100};
    FloatingWindow focused(Rect(1400, 500, 300, 200));
    focused.show();
    ASSERT_TRUE(test::focus(&focused));
    // The focused window sits on screen B, so the lens opens on B even though the pointer is over
    // A.
    EXPECT_EQ(openLens().origin, Point(900, 100));

    // No window with the focus: the screen under the pointer.
    focused.close();
    // Closing the focused window is not enough on its own; the test waits until Qt reports no
    // focus window before moving on.
    ASSERT_TRUE(test::runUntil([] { return QGuiApplication::focusWindow() == nullptr; }));
    desk.pointer.location = {1200, 500};
    EXPECT_EQ(openLens().origin, Point(900, 100));
    desk.pointer.location = {300, 300};
    EXPECT_EQ(openLens().origin, Point(100, 100));
    // Off every screen: the primary one.
    desk.pointer.location = {-500, -500};
    EXPECT_EQ(openLens().origin, Point(100, 100));
}
