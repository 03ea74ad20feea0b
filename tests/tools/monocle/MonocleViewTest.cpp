// What the Monocle's window shows: the shade, the magnifier in its shape with its outline, the grid
// and the centre outline, and which clicks it takes.
#include "tools/monocle/MonocleView.h"

#include "common/Theme.h"
#include "support/ViewTesting.h"
#include "tools/monocle/MonocleInfoView.h"
#include "tools/monocle/MonocleTesting.h"
#include "tools/monocle/ShapeClipper.h"

#include <QGraphicsEffect>

#include <cmath>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

using test::MonocleDesk;
using Action = MonocleStore::ShortcutAction;

// The fill of the desk's window; a pixel in a shot that equals this colour exactly shows the
// capture unchanged.
const QColor blue(0x33, 0x66, 0xCC);

// The shared theme's current colours, used by the placeholder and outline checks.
const BaseColorTheme& colors() { return Theme::shared().color().get(); }

// The pointer at the middle of MAIN, over a blue window: the magnifier's centre is at (400, 300)
// of the window.
struct BlueDesk {
    // One window filling 800 by 600 from the origin in blue, so every captured pixel under the
    // magnifier is blue.
    BlueDesk() { desk.addWindow(3, Rect(0, 0, 800, 600), blue); }
    MonocleDesk desk;
};

} // namespace

TEST(MonocleView, TheMagnifierShowsTheScreenBelowCutToItsShapeAndEverythingElseStaysClear)
{
    BlueDesk blueDesk;
    test::OpenMonocle monocle(blueDesk.desk);
    MonocleStore& store = monocle.store();
    // One capture before the loop and one after each shape change, so every shot shows the current
    // shape filled with the capture.
    store.capture();

    struct Case {
        MonocleShape shape;
        QPoint inside;
        QPoint outside;
    };
    // Level 3: a circle of 301 across, a square of 301 with rounded corners, a rectangle of 451 x 241.
    for (const Case& c : {Case{MonocleShape::circle, {400 + 140, 300}, {260, 160}},
                          Case{MonocleShape::square, {260, 160}, {400 + 160, 300}},
                          Case{MonocleShape::rectangle, {180, 300}, {400, 300 - 130}}}) {
        store.shape = c.shape;
        store.capture();
        const QImage shot = monocle.shot();
        SCOPED_TRACE(rawValue(c.shape));
        // Worked against the sizes: (540, 300) lies 140 from the centre, inside the circle's
        // 150.5. (260, 160) lies about 198 away, outside the circle but inside the square's 249.5
        // to 550.5. (560, 300) is 160 out, past the square. (180, 300) is within the rectangle's
        // half width of 225.5. (400, 170) is past its half height of 120.5.
        EXPECT_EQ(shot.pixelColor(400, 300), blue);
        EXPECT_EQ(shot.pixelColor(c.inside), blue);
        EXPECT_EQ(shot.pixelColor(c.outside).alpha(), 0);
        EXPECT_EQ(shot.pixelColor(10, 10).alpha(), 0);
    }
    // The circle's corner radius is half its side, 150.5 for 301, so it is a fully rounded square;
    // the square and the rectangle here both get 6.
    EXPECT_EQ(ShapeClipper::cornerRadius(MonocleShape::circle, {301, 301}), 150.5);
    EXPECT_EQ(ShapeClipper::cornerRadius(MonocleShape::square, {301, 301}), 6);
    EXPECT_EQ(ShapeClipper::cornerRadius(MonocleShape::rectangle, {451, 241}), 6);
    // The loop ends on the rectangle, so the lens frame now has the rectangle's 451 by 241.
    EXPECT_EQ(monocle.view()->lensFrame().size(), QSizeF(451, 241));
}

TEST(MonocleView, BeforeAnyCaptureThePlaceholderFillsTheShape)
{
    MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    // No capture has run yet, so the store holds no image and the inside of the circle, (500, 320)
    // here, must show the theme background.
    ASSERT_FALSE(monocle.store().image()->has_value());
    const QImage shot = monocle.shot();
    EXPECT_TRUE(test::sameColor(shot.pixelColor(400 + 100, 300 + 20), colors().background));
}

TEST(MonocleView, TheShadeCoversTheWholeScreenAtItsOpacityOnlyWhileOn)
{
    BlueDesk blueDesk;
    test::OpenMonocle monocle(blueDesk.desk);
    MonocleStore& store = monocle.store();
    store.capture();
    // With the opacity at 1 but the shade off, the corner must stay clear: the opacity alone draws
    // nothing.
    store.shade = 1;
    EXPECT_EQ(monocle.shot().pixelColor(10, 10).alpha(), 0);
    store.hasShade = true;
    QImage shot = monocle.shot();
    // At opacity 1 with the shade on, both far corners are opaque black.
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(790, 590), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(400, 300), blue) << "the magnifier lies above the shade";
    store.shade = 0.5;
    // Half opacity reads back as an alpha near 0.5; the 0.01 tolerance covers 8-bit alpha, where
    // 128 of 255 is about 0.502.
    EXPECT_NEAR(monocle.shot().pixelColor(10, 10).alphaF(), 0.5, 0.01);
    // Zero opacity with the shade still on must draw nothing, the same as the shade being off.
    store.shade = 0;
    EXPECT_EQ(monocle.shot().pixelColor(10, 10).alpha(), 0);
}

TEST(MonocleView, TheGridAndTheCentreOutlineShowFromZoomFourOnlyWhileTheInfoIsShown)
{
    BlueDesk blueDesk;
    test::OpenMonocle monocle(blueDesk.desk);
    MonocleStore& store = monocle.store();
    // A row of 41 points inside the magnifier, away from the centre outline's arms.
    const QRect row(420, 260, 41, 1);
    struct Case {
        double zoom;
        bool info;
        bool grid;
    };
    // The cases bracket zoom 4. At 3 and 3.9 the row stays plain even with the info shown, and at
    // 4 without the info it stays plain too. At 4 and 32 with the info, lines cross the row.
    for (const Case& c : {Case{3, true, false}, Case{4, false, false}, Case{4, true, true}, Case{32, true, true},
                          Case{3.9, true, false}}) {
        store.zoom = c.zoom;
        store.isInfoVisible = c.info;
        store.capture();
        const QImage shot = monocle.shot();
        // If all 41 pixels match blue, no grid line crosses the row. Fewer than 41 but more than 0
        // means lines cross it while the capture still shows between them.
        const int plain = test::countPixels(shot, blue, row, 2);
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (c.info ? " with" : " without") << " info");
        if (c.grid) {
            EXPECT_LT(plain, 41);
            EXPECT_GT(plain, 0);
        } else {
            EXPECT_EQ(plain, 41);
        }
    }
}

TEST(MonocleView, TheOutlineIsTheBackgroundWhilePinnedElsePrimaryWhenActiveAndSecondaryControlOtherwise)
{
    BlueDesk blueDesk;
    test::OpenMonocle monocle(blueDesk.desk);
    MonocleStore& store = monocle.store();
    store.capture();
    // Along the circle's left edge, around x = 250.
    const QRect edge(244, 290, 12, 20);
    struct Case {
        bool pinned;
        bool active;
        QColor colour;
    };
    // Pinning wins over activity: both pinned cases expect the background whether active or not.
    for (const Case& c : {Case{false, false, colors().secondaryControl}, Case{false, true, colors().primary},
                          Case{true, true, colors().background}, Case{true, false, colors().background}}) {
        store.isPinned = c.pinned;
        store.isActive = c.active;
        SCOPED_TRACE(testing::Message() << (c.pinned ? "pinned" : "unpinned") << (c.active ? " active" : " inactive"));
        const QImage shot = monocle.shot();
        // For each case, the view's colour, the painted edge and ShapeClipper's static rule must
        // all agree.
        EXPECT_EQ(monocle.view()->outlineColor(), c.colour);
        // The background is a little translucent: over the capture it blends a little.
        EXPECT_GE(test::countPixels(shot, c.colour, edge, 16), 40);
        EXPECT_EQ(ShapeClipper::outlineColor(colors(), c.pinned, c.active), c.colour);
    }
}

TEST(MonocleView, WithoutTheShadeOnlyTheMagnifierAndTheBadgeTakeClicksWithItTheWholeScreen)
{
    MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    MonocleWindow* window = monocle.window();
    MonocleStore& store = monocle.store();
    monocle.shot();
    const WId id = window->winId();
    // With no shade, the click region follows the shape: the centre is in it, but (260, 160) is
    // not, since it lies outside the circle though inside its bounding square.
    EXPECT_TRUE(window->clickRegion().contains(monocle.inWindow({400, 300})));
    EXPECT_FALSE(window->clickRegion().contains(monocle.inWindow({260, 160})));
    // The positive click check is polled with runUntil, while the negative ones are read once.
    EXPECT_TRUE(test::runUntil([&] { return monocle.takesClickAt({400, 300}); }));
    EXPECT_FALSE(monocle.takesClickAt({10, 10}));
    EXPECT_FALSE(monocle.takesClickAt({260, 160}));

    store.isInfoVisible = true;
    monocle.shot();
    // A point 3 in from the badge's top-left corner; the next line shows it lies outside the
    // circle's outline, so it checks the badge's own click area.
    const QPoint badge = monocle.onScreen(monocle.view()->infoView()).topLeft() + QPoint(3, 3);
    EXPECT_FALSE(ClickRegion().add(ShapeClipper::outline(monocle.view()->lensFrame(), 150.5)).contains(badge));
    EXPECT_TRUE(window->clickRegion().contains(monocle.inWindow(badge)));
    EXPECT_TRUE(test::runUntil([&] { return monocle.takesClickAt(badge); }));

    store.hasShade = true;
    monocle.shot();
    // With the shade on, the region takes every click and the window spans the whole screen, so
    // even a click at the corner (10, 10) is taken.
    EXPECT_TRUE(window->clickRegion().takesAll());
    EXPECT_TRUE(test::runUntil([&] { return monocle.shape.takesAllClicks(id); }));
    EXPECT_EQ(monocle.windowRect(), monocle.screenRect()) << "the shade's clicks come from the whole screen";
    EXPECT_TRUE(monocle.takesClickAt({10, 10}));
}

TEST(MonocleView, OnAScaledDisplayTheCentreSitsOneDevicePixelRightAndDown)
{
    // At scale 1 there is no offset, and above it the offset is one device pixel in points: 0.5 at
    // scale 2 and a third at scale 3.
    EXPECT_EQ(MonocleView::pixelOffset(1), 0);
    EXPECT_EQ(MonocleView::pixelOffset(2), 0.5);
    EXPECT_EQ(MonocleView::pixelOffset(3), 1.0 / 3);
}

TEST(MonocleView, ShadeInfoAndShapeChangesByKeyMoveWithTheSpringOtherChangesJump)
{
    MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    MonocleStore& store = monocle.store();
    MonocleView* view = monocle.view();

    // Set by shortcut, the shade starts at 0 and the clock eases it: after 0.15 s it lies between
    // 0.1 and 0.5, and after more than a second it settles at 0.5. Setting hasShade directly drops
    // it to 0 on the next pass.
    store.handleShortcut(Action::toggleShade);
    test::runOnePass();
    EXPECT_EQ(view->shadeOpacity(), 0);
    desk.clock.advance(0.15);
    EXPECT_GT(view->shadeOpacity(), 0.1);
    EXPECT_LT(view->shadeOpacity(), 0.5);
    desk.clock.advance(1);
    EXPECT_EQ(view->shadeOpacity(), 0.5);
    store.hasShade = false;
    test::runOnePass();
    EXPECT_EQ(view->shadeOpacity(), 0);

    store.handleShortcut(Action::cycleShape); // circle to rectangle, at double speed
    test::runOnePass();
    // The frame starts at the circle's 301 by 301 and reaches the rectangle's 451 by 241 within
    // 0.4 s; at 0.1 s the width lies strictly between the two.
    EXPECT_EQ(view->lensFrame().size(), QSizeF(301, 301));
    desk.clock.advance(0.1);
    EXPECT_GT(view->lensFrame().width(), 310);
    EXPECT_LT(view->lensFrame().width(), 440);
    desk.clock.advance(0.3);
    EXPECT_EQ(view->lensFrame().size(), QSizeF(451, 241));
    EXPECT_EQ(view->cornerRadius(), 6);
    // A size level set directly jumps: level 1 gives 151 by 81 on the next pass with no clock
    // advance.
    store.sizeLevel = 1;
    test::runOnePass();
    EXPECT_EQ(view->lensFrame().size(), QSizeF(151, 81));

    MonocleInfoView* info = view->infoView();
    // Shown by shortcut, the badge is visible at once and carries a graphics effect. The effect is
    // gone once the clock passes the transition. Clearing the flag directly hides the badge on the
    // next pass.
    store.handleShortcut(Action::toggleInfo);
    test::runOnePass();
    EXPECT_TRUE(info->isVisibleTo(view));
    ASSERT_NE(info->graphicsEffect(), nullptr);
    desk.clock.advance(1);
    EXPECT_TRUE(info->isVisibleTo(view));
    EXPECT_EQ(info->graphicsEffect(), nullptr);
    store.isInfoVisible = false;
    test::runOnePass();
    EXPECT_FALSE(info->isVisibleTo(view));
}

TEST(MonocleView, ACaptureOfAnUnchangedScreenRedrawsNothingAndTheShapeIsCutFromOneMask)
{
    BlueDesk blueDesk;
    // With tellsChanges, the fake capture reports whether the screen changed, so the view can tell
    // that an unchanged capture needs no repaint.
    blueDesk.desk.capture.tellsChanges = true;
    test::OpenMonocle monocle(blueDesk.desk);
    MonocleStore& store = monocle.store();
    store.capture();
    ASSERT_EQ(monocle.shot().pixelColor(400, 300), blue);
    MonocleView* view = monocle.view();
    // The mask render count before the repeats; later checks compare against it.
    const int masks = view->clipper().renderCount();
    ASSERT_TRUE(test::repaintsDone(view));

    test::PaintRecorder paints(view);
    for (int i = 0; i < 3; ++i) {
        store.capture();
        test::runOnePass();
    }
    ASSERT_TRUE(test::repaintsDone(view));
    // Three unchanged captures paint only the one pixel at the origin.
    EXPECT_EQ(paints.painted, QRegion(0, 0, 1, 1)) << "only the sentinel pixel";

    // Something changes below: the magnifier shows it, cut by the mask it already had.
    blueDesk.desk.capture.windows.front().contents.fill(Qt::red);
    store.capture();
    test::runOnePass();
    ASSERT_TRUE(test::repaintsDone(view));
    EXPECT_TRUE(paints.painted.contains(monocle.inWindow({400, 300})));
    const QImage shot = monocle.shot();
    EXPECT_EQ(shot.pixelColor(400, 300), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(400 + 140, 300), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(260, 160).alpha(), 0);
    // The changed contents are cut with the existing mask: the render count stays where it was.
    EXPECT_EQ(view->clipper().renderCount(), masks);

    // A new size makes a new mask, once.
    store.handleShortcut(Action::increaseSize);
    monocle.shot();
    monocle.shot();
    // Two shots after the size change render exactly one new mask, so the second shot reuses it.
    EXPECT_EQ(view->clipper().renderCount(), masks + 1);
}

TEST(MonocleView, TheWindowCoversOnlyTheMagnifierAndItsBadgeOnItsScreenAndTheWholeScreenWithTheShade)
{
    BlueDesk blueDesk;
    MonocleDesk& desk = blueDesk.desk;
    test::OpenMonocle monocle(desk);
    MonocleStore& store = monocle.store();
    MonocleView* view = monocle.view();
    store.capture();
    // The window in its screen's points.
    const auto placed = [&] {
        monocle.shot();
        // The window rect in its own screen's local points, so checks on the side screen use
        // numbers counted from zero.
        return monocle.windowRect().translated(-monocle.screenRect().topLeft());
    };
    // The magnifier and its outline, and the slack the window leaves around them.
    const auto lensArea = [&] {
        // The outline width is rounded up to whole points, so the margin covers the line entirely.
        const int margin = int(std::ceil(ShapeClipper::lineWidth));
        return view->lensFrame().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    };
    const auto grown = [](const QRect& r) {
        const int slack = MonocleView::moveSlack;
        return r.adjusted(-slack, -slack, slack, slack);
    };

    // The circle of 301 at the middle of MAIN.
    EXPECT_EQ(placed(), grown(lensArea()));
    EXPECT_EQ(monocle.shot().pixelColor(400, 300), blue);

    // The badge stands out above the magnifier's top edge.
    store.isInfoVisible = true;
    test::runOnePass();
    desk.clock.advance(1);
    const QRect part = placed();
    const QRect badge = monocle.onScreen(view->infoView());
    EXPECT_LT(badge.top(), view->lensFrame().top());
    // The window must hold both the lens and the badge, and may be no larger than both grown by
    // moveSlack on each side.
    EXPECT_TRUE(part.contains(lensArea() | badge));
    EXPECT_TRUE(grown(lensArea() | badge).contains(part));

    // A short way the window stays and the magnifier moves inside it, clearing where it was.
    desk.moveTo({420, 300});
    // A 20 point move keeps the window where it is; the lens shows at 565 and the old edge at 255
    // is cleared.
    EXPECT_EQ(placed(), part);
    EXPECT_EQ(monocle.shot().pixelColor(420 + 145, 300), blue);
    EXPECT_EQ(monocle.shot().pixelColor(400 - 145, 300).alpha(), 0);
    desk.moveTo({400, 300});
    EXPECT_EQ(placed(), part);
    desk.moveTo({500, 300});
    // A 100 point move shifts the window, which still holds the whole lens area.
    EXPECT_NE(placed(), part);
    EXPECT_TRUE(placed().contains(lensArea()));

    // Near the screen's edge the window ends with the screen, whose neighbour shows nothing of it.
    desk.moveTo({780, 300});
    // With the pointer at 780, the circle would reach past 799, so the window ends at the screen's
    // last column.
    EXPECT_EQ(placed().right(), 799);
    EXPECT_EQ(monocle.shot().pixelColor(780, 300), blue);
    EXPECT_EQ(monocle.shot().pixelColor(400, 300).alpha(), 0) << "nothing stays where it was";

    // On the other screen, within that one.
    desk.moveTo({1000, 300});
    test::runOnePass();
    ASSERT_EQ(monocle.window()->frame(), MonocleDesk::sideFrame);
    EXPECT_TRUE(monocle.screenRect().contains(monocle.windowRect()));
    EXPECT_TRUE(placed().contains(QPoint(200, 180)));

    // The shade covers the screen, and the window with it until the shade has gone.
    store.hasShade = true;
    // The shade makes the window fill the side screen, 640 by 480 from its origin.
    EXPECT_EQ(placed(), QRect(0, 0, 640, 480));
    store.handleShortcut(Action::toggleShade);
    test::runOnePass();
    desk.clock.advance(0.1);
    EXPECT_GT(view->shadeOpacity(), 0);
    // While the shade fades out after the shortcut, its opacity is still above 0, so the window
    // keeps the whole screen.
    EXPECT_EQ(monocle.windowRect(), monocle.screenRect());
    desk.clock.advance(1);
    EXPECT_TRUE(placed().contains(lensArea()));
    // Once the shade has faded, the window shrinks back to the lens area plus at most moveSlack on
    // each side.
    EXPECT_LE(placed().width(), lensArea().width() + 2 * MonocleView::moveSlack);
}
