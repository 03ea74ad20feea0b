/*
 * Tests the crosshair tool's per-screen container views by sending synthetic Qt mouse events to
 * the widget under a point and by writing straight into the tool's store and screen groups. Each
 * test changes input or state, calls settle so the views catch up, then checks captions, live and
 * kept views, geometry and grabbed pixels. Timed behaviour, such as the box shrinking and the help
 * timeout, runs on the fixture's clock, so the tests never wait in real time. moveTo takes points
 * with y counted up from the bottom of the 600-point first window, while the views use y counted
 * down from the top.
 */
#include "tools/crosshair/CrosshairContainerView.h"

#include "tools/crosshair/ActiveCrosshairModeView.h"
#include "tools/crosshair/AnchoredView.h"
#include "tools/crosshair/BoundingBoxInfoView.h"
#include "tools/crosshair/BoundingBoxModeView.h"
#include "tools/crosshair/CrosshairTesting.h"
#include "tools/crosshair/DistanceModeView.h"

#include "common/Theme.h"
#include "support/NoticeTesting.h"
#include "support/TextPixels.h"
#include "support/ViewTesting.h"

#include <QApplication>
#include <QMouseEvent>

using namespace solvandra;

namespace {

// Fixture adding view lookup, mouse delivery and mode setup to the shared crosshair fixture;
// window, store, group, tool, capture and clock come from the base.
class CrosshairViewsTest : public test::CrosshairTest {
protected:
    CrosshairContainerView* view(size_t index) const { return window(index)->containerView(); }
    // The views catch up with the stores on the next pass.
    static void settle() { test::runOnePass(); }

    // A mouse event where the window system would deliver it: to the widget under the point,
    // from where an event nobody takes travels up to the container.
    void mouse(QEvent::Type type, QPointF at, size_t screen = 0)
    {
        QWidget* root = view(screen);
        // childAt returns the deepest child at the point, so an overlay such as a caption's camera
        // button gets the event before the container does.
        QWidget* target = root->childAt(at.toPoint());
        if (!target)
            target = root;
        // The left button counts as held for presses and moves, so a move between a press and a
        // release is a drag; only the release reports no buttons held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // Moves carry no triggering button; presses and releases report the left one.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The local position is mapped into the target's coordinates, and the global one is taken
        // from the root view.
        QMouseEvent event(type, target->mapFrom(root, at), root->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // The path needs at least one point: the press goes to the first, moves go to each later
    // point, and the release, if asked for, lands on the last.
    void drag(std::initializer_list<QPointF> path, bool release = true)
    {
        auto point = path.begin();
        mouse(QEvent::MouseButtonPress, *point);
        for (++point; point != path.end(); ++point)
            mouse(QEvent::MouseMove, *point);
        if (release)
            mouse(QEvent::MouseButtonRelease, *(path.end() - 1));
    }

    // Turns the tool on and switches to bounding box mode, then runs a pass so the views rebuild
    // for that mode.
    void enterBoundingBoxMode()
    {
        tool->setActive(true);
        store().mode = CrosshairMode::boundingBox;
        settle();
    }

    // Read again on every call, so after a theme mode change it returns the new mode's colours.
    const BaseColorTheme& colors() const { return Theme::shared().color().get(); }
};

} // namespace

TEST_F(CrosshairViewsTest, TheLiveDrawingAndCaptionAppearOnlyOnTheScreenUnderThePointer)
{
    settle();
    EXPECT_TRUE(view(0)->isActiveScreen());
    EXPECT_TRUE(dynamic_cast<ActiveCrosshairModeView*>(view(0)->liveView()));
    EXPECT_TRUE(view(0)->pointerCaption()->isVisible());
    EXPECT_FALSE(view(1)->liveView());
    EXPECT_FALSE(view(1)->pointerCaption()->isVisible());

    // Given the 800-point-wide first window, x 900 lies 100 points into the second screen, and
    // that screen's caption shows 100.
    moveTo({900, 100});
    settle();
    EXPECT_FALSE(view(0)->liveView());
    EXPECT_FALSE(view(0)->pointerCaption()->isVisible());
    EXPECT_TRUE(view(1)->liveView());
    EXPECT_EQ(view(1)->pointerCaption()->text(), "100, 380 px");
}

TEST_F(CrosshairViewsTest, ThePointerCaptionReadsTheRoundedPositionAndGoesWhereItFits)
{
    // View point (123.6, 45.2): 10 points right of and above the pointer's cell.
    moveTo({123.6, 600 - 45.2});
    settle();
    AnchoredText* caption = view(0)->pointerCaption();
    // Each coordinate is rounded on its own: 123.6 becomes 124 and 45.2 becomes 45.
    EXPECT_EQ(caption->text(), "124, 45 px");
    EXPECT_EQ(caption->geometry().left(), 135);
    // QRect's bottom is inclusive, so bottom() + 1 is the caption's lower edge.
    EXPECT_EQ(caption->geometry().bottom() + 1, 35);
    // The caption uses secondaryControl while the tool is inactive and primary once it is active.
    EXPECT_EQ(caption->background(), colors().secondaryControl);
    tool->setActive(true);
    settle();
    EXPECT_EQ(caption->background(), colors().primary);

    // Near the right edge: above left; near the top: below right; in the top right corner:
    // below left.
    const struct {
        Point at;
        // right and above give the side of the pointer where the caption is expected at that
        // position.
        bool right, above;
    } places[] = {{{790, 300}, false, true}, {{400, 595}, true, false}, {{795, 595}, false, false}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.at.x) + "," + std::to_string(place.at.y));
        moveTo(place.at);
        settle();
        const QRect box = caption->geometry();
        // The pointer in view coordinates, with y flipped within the 600-point window.
        const QPointF pointer(place.at.x, 600 - place.at.y);
        EXPECT_EQ(box.left() > pointer.x(), place.right);
        EXPECT_EQ(box.bottom() < pointer.y(), place.above);
        // Whatever side it takes, the caption stays wholly inside the 800 by 600 window.
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(box));

        // As drawn: the caption's ground fills the pointer's corner on that side, and its text
        // reads upright in it.
        const QImage image = view(0)->grab().toImage();
        const int px = int(pointer.x());
        const int py = int(pointer.y());
        // The quadrant from the pointer to the window edges on the caption's side, leaving out the
        // pointer's own row and column. For {790, 300}, which expects left and above, it runs from
        // (0, 0) to (789, 299).
        const QRect corner(QPoint(place.right ? px + 1 : 0, place.above ? 0 : py + 1),
                           QPoint(place.right ? 799 : px - 1, place.above ? py - 1 : 599));
        // The tool is active by now, so more than half of the caption's area has to show in
        // primary, within a tolerance of 3.
        EXPECT_GT(test::countPixels(image, colors().primary, corner, 3), box.width() * box.height() / 2);
        EXPECT_TRUE(test::readsTurned(image, QRectF(box).center(), caption->text(), view(0)->fonts().caption2Font,
                                      colors().text, colors().primary, 0));
    }

    // Off the window (the drawn rectangle holds the screen): the distance without its sign.
    store().boundingRect = Rect(0, 0, 1, 1);
    // With x at -5.4 and y at 610 in a 600-point window, the pointer is 5.4 and 10 points outside,
    // and the text shows those rounded distances without a sign.
    store().location = Point{-5.4, 610};
    EXPECT_EQ(view(0)->infoText(), "5, 10 px");
}

TEST_F(CrosshairViewsTest, TheCrosshairIsOnePointLinesThroughThePointersCellInTheToolsColour)
{
    moveTo({10.7, 600 - 20.2});
    settle();
    auto* live = dynamic_cast<ActiveCrosshairModeView*>(view(0)->liveView());
    ASSERT_TRUE(live);
    // Lines are one point thick and sit on the cell that holds the pointer: x 10.7 gives the
    // column at 10, and view y 20.2 gives the row at 20.
    EXPECT_EQ(live->lines()[0], QRectF(10, 0, 1, 600));
    EXPECT_EQ(live->lines()[1], QRectF(0, 20, 800, 1));
    auto pixel = [&](int x, int y) { return live->grab().toImage().pixelColor(x, y); };
    EXPECT_TRUE(test::sameColor(pixel(10, 500), colors().secondaryControl));
    EXPECT_TRUE(test::sameColor(pixel(700, 20), colors().secondaryControl));
    // The next column and row keep other colours, which shows each line is exactly one point wide.
    EXPECT_FALSE(test::sameColor(pixel(11, 500), colors().secondaryControl));
    EXPECT_FALSE(test::sameColor(pixel(700, 21), colors().secondaryControl));
    tool->setActive(true);
    settle();
    EXPECT_TRUE(test::sameColor(pixel(10, 500), colors().primary));
}

TEST_F(CrosshairViewsTest, TheDistanceModeShowsAnEmptyCaptionUntilAMeasurementAndKeptDistancesOnTheirScreen)
{
    // Without captures there is no measurement; the caption still shows, empty.
    capture.available = false;
    // Dropping the window from the capture source leaves no image to measure, so distanceInfo
    // stays empty.
    capture.removeWindow(window(0)->windowNumber());
    store().mode = CrosshairMode::distance;
    settle();
    EXPECT_FALSE(store().distanceInfo->has_value());
    EXPECT_TRUE(view(0)->pointerCaption()->isVisible());
    EXPECT_EQ(view(0)->pointerCaption()->text(), "");
    // The empty caption still keeps a width of 12.
    EXPECT_EQ(view(0)->pointerCaption()->width(), 12);

    // Spans count the pivot's own point: 9 + 10 + 1 gives 20 across and 2 + 0 + 1 gives 3 down,
    // hence "20 x 3 px".
    DistanceInfo kept;
    kept.pivot = {100, 50};
    kept.container = Rect(0, 0, 640, 480);
    kept.left = 9;
    kept.right = 10;
    kept.up = 2;
    // Only the second screen's group holds the distance, so the first screen's kept view has no
    // captions.
    group(1)->distances = {kept};
    settle();
    auto* right = dynamic_cast<DistanceModeView*>(view(1)->keptView());
    ASSERT_TRUE(right);
    ASSERT_EQ(right->captions().size(), 1u);
    EXPECT_EQ(right->captions()[0]->text(), "20 x 3 px");
    EXPECT_EQ(right->captions()[0]->background(), colors().secondaryControl);
    EXPECT_TRUE(dynamic_cast<DistanceModeView*>(view(0)->keptView())->captions().empty());
    // The 20-point horizontal line from x 91 with its 7-point end caps; the 3-point vertical line
    // gets none.
    const QImage image = right->grab().toImage();
    // The horizontal line is on row 50 and the row above it is clear.
    EXPECT_TRUE(test::sameColor(image.pixelColor(95, 50), colors().secondaryControl));
    EXPECT_FALSE(test::sameColor(image.pixelColor(95, 49), colors().secondaryControl));
    // The left cap starts at x 100 - 9 = 91, and at 7 points tall around row 50 it covers rows 47
    // to 53.
    EXPECT_TRUE(test::sameColor(image.pixelColor(91, 47), colors().secondaryControl));
    EXPECT_EQ(linesPath(kept).boundingRect(), QRectF(91, 47, 20, 7));
}

TEST_F(CrosshairViewsTest, ADragDrawsTheUnionOfItsCornerCellsClippedToTheWindow)
{
    enterBoundingBoxMode();
    // No info text exists before a rectangle has been drawn.
    EXPECT_FALSE(view(0)->infoText());
    drag({{100, 100}, {90, 90}, {40, 60}}, false);
    // The union of the cells at (40, 60) and (100, 100) spans 40 to 101 and 60 to 101, giving 61
    // by 41; it uses only the corners, not the path between them.
    EXPECT_EQ(store().boundingRect.get(), Rect(40, 60, 61, 41));
    settle();
    EXPECT_EQ(view(0)->pointerCaption()->text(), "61 x 41 px");
    mouse(QEvent::MouseButtonRelease, {40, 60});

    drag({{700, 500}, {750, 560}, {900, 700}}, false);
    // Ending beyond the window clips the rectangle at 800 by 600, so 700 to 800 and 500 to 600
    // give 100 by 100.
    EXPECT_EQ(store().boundingRect.get(), Rect(700, 500, 100, 100));
    mouse(QEvent::MouseButtonRelease, {900, 700});
}

TEST_F(CrosshairViewsTest, HoldingSpaceMovesTheRectangleAndReleasingItResizesFromTheMovedCorner)
{
    enterBoundingBoxMode();
    drag({{100, 100}, {110, 110}}, false);
    EXPECT_EQ(store().boundingRect.get(), Rect(100, 100, 11, 11));
    // Key 49 sets isSpaceKeyDown, as the assertion that follows shows.
    window(0)->keyDown(KeyEvent{49});
    ASSERT_TRUE(store().isSpaceKeyDown.get());
    mouse(QEvent::MouseMove, {120, 130});
    // While space is held, moving by (10, 20) shifts the whole rectangle by the same amount and
    // keeps its 11 by 11 size.
    EXPECT_EQ(store().boundingRect.get(), Rect(110, 120, 11, 11));
    window(0)->keyUp(KeyEvent{49, 0, false, true});
    ASSERT_FALSE(store().isSpaceKeyDown.get());
    mouse(QEvent::MouseMove, {140, 130});
    // After space is let go, sizing goes on from the moved origin (110, 120): reaching x 140 makes
    // it 31 wide, and y 130 keeps the height at 11.
    EXPECT_EQ(store().boundingRect.get(), Rect(110, 120, 31, 11));

    // Space held before the press: the first change still selects.
    mouse(QEvent::MouseButtonRelease, {140, 130});
    window(0)->keyDown(KeyEvent{49});
    // Space was already down at the press, yet the first move still sizes the rectangle to 11 by
    // 6; only later moves shift it.
    drag({{200, 200}, {210, 205}}, false);
    EXPECT_EQ(store().boundingRect.get(), Rect(200, 200, 11, 6));
    mouse(QEvent::MouseMove, {220, 215});
    // The move by (10, 10) from (210, 205) shifts the origin from (200, 200) to (210, 210).
    EXPECT_EQ(store().boundingRect.get(), Rect(210, 210, 11, 6));
}

TEST_F(CrosshairViewsTest, ADetectedBoxShrinksInTwoTenthsThenGoesToTheScreensGroupWithItsCaption)
{
    enterBoundingBoxMode();
    drag({{280, 181}, {300, 200}, {450, 261}});
    const Rect box(300, 200, 121, 33);
    // The store holds the detected box, not the dragged 171 by 81 rectangle.
    EXPECT_EQ(store().boundingRect.get(), box);
    auto* live = dynamic_cast<ActiveBoundingBoxModeView*>(view(0)->liveView());
    ASSERT_TRUE(live);
    // The drawn rectangle starts at the dragged area, 280 to 450 and 181 to 261 inclusive.
    EXPECT_EQ(live->drawnRect(), Rect(280, 181, 171, 81));
    clock.advance(0.1);
    // Ease-out: past the halfway point at half the time.
    const Rect halfway = *live->drawnRect();
    // A linear shrink would sit at x 290 and width 146 halfway through, so being past those values
    // shows an ease-out.
    EXPECT_GT(halfway.origin.x, 290);
    EXPECT_LT(halfway.origin.x, 300);
    EXPECT_LT(halfway.width(), 146);
    clock.advance(0.1);
    EXPECT_EQ(live->drawnRect(), box);
    // At the end of the 0.2 seconds the box has reached its size but has not yet moved to the
    // group.
    EXPECT_FALSE(group(0)->boundingInfo->has_value());

    // A little more time moves the box from the store to the screen's group as its pending box.
    clock.advance(0.01);
    EXPECT_FALSE(store().boundingRect->has_value());
    ASSERT_TRUE(group(0)->boundingInfo->has_value());
    EXPECT_EQ(group(0)->boundingInfo.get()->box, box);
    settle();
    EXPECT_FALSE(view(0)->pointerCaption()->isVisible());
    auto* kept = dynamic_cast<BoundingBoxModeView*>(view(0)->keptView());
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->captions().size(), 1u);
    BoundingBoxInfoView* caption = kept->captions()[0];
    EXPECT_EQ(BoundingBoxInfoView::sizeText(caption->info().box), "121 x 33");
    // Centred 4 points below the box, in the primary colour while the tool is active.
    EXPECT_EQ(caption->geometry().top(), 237);
    EXPECT_NEAR(caption->geometry().center().x(), box.midX(), 1);
    EXPECT_EQ(caption->background(), colors().primary);

    // Keeping it: the caption stays, now in the kept colour.
    store().handleShortcut(CrosshairStore::ShortcutAction::addMeasurement);
    settle();
    ASSERT_EQ(kept->captions().size(), 1u);
    EXPECT_EQ(kept->captions()[0]->background(), colors().secondaryControl);
    // A second drag replaces only the pending box.
    drag({{500, 400}, {520, 420}});
    clock.advance(0.21);
    settle();
    EXPECT_EQ(group(0)->boundingBoxes->size(), 1u);
    EXPECT_TRUE(group(0)->boundingInfo->has_value());
    EXPECT_EQ(kept->captions().size(), 2u);
}

TEST_F(CrosshairViewsTest, AFailedDetectionLeavesTheRectangleAsDrawn)
{
    enterBoundingBoxMode();
    capture.available = false;
    capture.removeWindow(window(0)->windowNumber());
    drag({{100, 100}, {200, 150}});
    clock.advance(1);
    // Without a capture the rectangle keeps its drawn size, 101 by 51, even after a full second.
    EXPECT_EQ(store().boundingRect.get(), Rect(100, 100, 101, 51));
    EXPECT_FALSE(group(0)->boundingInfo->has_value());
}

TEST_F(CrosshairViewsTest, AClickShowsTheHelpForThreeSecondsFromTheFirstClick)
{
    enterBoundingBoxMode();
    // A press that moves 4 points is a click.
    drag({{300, 300}, {304, 300}});
    EXPECT_FALSE(store().boundingRect->has_value());
    EXPECT_TRUE(store().showHelpMessage.get());
    settle();
    CrosshairHelpBox* help = view(0)->helpBox();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->title(), "Bounding Box");
    EXPECT_EQ(help->geometry().center(), QRect(0, 0, 800, 600).center());
    // Help shows only on the screen where the click happened.
    EXPECT_FALSE(view(1)->helpBox()->isShown());

    clock.advance(2);
    // The second click at 2 seconds does not restart the timer, so the help ends 3 seconds after
    // the first click, between 2.99 and 3.01.
    drag({{300, 300}, {301, 301}});
    // The mode changes under the help: it stays, with the new title.
    store().mode = CrosshairMode::crosshair;
    settle();
    EXPECT_EQ(help->title(), "Crosshair");
    clock.advance(0.99);
    EXPECT_TRUE(store().showHelpMessage.get());
    clock.advance(0.02);
    EXPECT_FALSE(store().showHelpMessage.get());
    settle();
    // isShown turns false at once, but the widget stays visible until the fade's defaultDuration
    // has passed.
    EXPECT_FALSE(help->isShown());
    clock.advance(ViewAnimation::defaultDuration);
    EXPECT_FALSE(help->isVisible());

    // A drag of 5 points never shows it.
    store().mode = CrosshairMode::boundingBox;
    settle();
    drag({{300, 300}, {305, 300}});
    EXPECT_FALSE(store().showHelpMessage.get());
}

TEST_F(CrosshairViewsTest, EachBoxsCameraCopiesThatBoxBelowItsOwnScreensWindow)
{
    enterBoundingBoxMode();
    const BoundingBoxInfo first{Rect(50, 60, 20, 10), Rect(0, 0, 640, 480)};
    const BoundingBoxInfo second{Rect(300, 460, 120, 20), Rect(0, 0, 640, 480)};
    group(1)->boundingBoxes = {first, second};
    settle();
    auto* kept = dynamic_cast<BoundingBoxModeView*>(view(1)->keptView());
    ASSERT_EQ(kept->captions().size(), 2u);
    // The box at the window's bottom has its caption above it, drawn there with its size text.
    const BoundingBoxInfoView* above = kept->captions()[1];
    // This box ends at the 480-point window bottom, so its caption sits above it and ends 4 points
    // above the box top at 460.
    EXPECT_EQ(above->geometry().bottom() + 1, 456);
    const QImage image = view(1)->grab().toImage();
    const QRect caption = above->geometry();
    EXPECT_GT(test::countPixels(image, above->background(), QRect(0, 0, 640, 460), 3),
              caption.width() * caption.height() / 2);
    // The size text ends at the caption's right padding.
    const QFont font = view(1)->fonts().caption2Font;
    const double textWidth = QFontMetricsF(font).horizontalAdvance("120 x 20");
    // The text's centre is the caption's right edge, less 6 points of padding and half the text's
    // advance.
    const QPointF textCentre(caption.left() + caption.width() - 6 - textWidth / 2, QRectF(caption).center().y());
    EXPECT_TRUE(test::readsTurned(image, textCentre, "120 x 20", font, colors().text, above->background(), 0));

    capture.requests.clear();
    QWidget* camera = kept->captions()[0]->snapshotButton();
    // Clicking the first box's camera sends one capture request for that box on its screen's
    // window.
    test::click(camera, camera->rect().center());
    ASSERT_EQ(capture.requests.size(), 1u);
    EXPECT_EQ(capture.requests[0].windowId, window(1)->windowNumber());
    // x 850 is the box's x of 50 plus the 800 points of the first screen.
    EXPECT_EQ(capture.requests[0].rect, Rect(850, 180, 20, 10));
    // The notice's image has the box's size, 20 by 10.
    EXPECT_EQ(Notifier::shared().lastNotice()->content.image.size(), QSize(20, 10));
    // The click went to the camera, not to the drag area.
    EXPECT_FALSE(store().showHelpMessage.get());
}

TEST_F(CrosshairViewsTest, OutlinesFollowTheToolsActivityAndOnlyThePendingCaptionTurnsPrimary)
{
    enterBoundingBoxMode();
    group(0)->boundingBoxes = {BoundingBoxInfo{Rect(100, 100, 40, 30), Rect(0, 0, 800, 600)}};
    group(0)->boundingInfo = BoundingBoxInfo{Rect(300, 300, 40, 30), Rect(0, 0, 800, 600)};
    settle();
    auto* kept = dynamic_cast<BoundingBoxModeView*>(view(0)->keptView());
    ASSERT_EQ(kept->captions().size(), 2u);
    // (120, 100) lies on the top edge of the kept box at (100, 100).
    auto outline = [&] { return kept->grab().toImage().pixelColor(120, 100); };
    EXPECT_TRUE(test::sameColor(outline(), colors().primary, 40));
    EXPECT_EQ(kept->captions()[0]->background(), colors().secondaryControl);
    // Only the pending box's caption turns primary while the tool is active; the kept one stays
    // secondaryControl.
    EXPECT_EQ(kept->captions()[1]->background(), colors().primary);
    tool->setActive(false);
    settle();
    EXPECT_TRUE(test::sameColor(outline(), colors().secondaryControl, 40));
    EXPECT_EQ(kept->captions()[1]->background(), colors().secondaryControl);

    // Another mode of the theme: everything takes its colours.
    const InterfaceMode other =
        Theme::shared().mode().get() == InterfaceMode::light ? InterfaceMode::dark : InterfaceMode::light;
    const QColor before = colors().secondaryControl;
    Theme::shared().setMode(other);
    // Checks that the two modes really use different colours, since otherwise the later checks
    // would prove nothing.
    ASSERT_NE(colors().secondaryControl, before);
    settle();
    settle();
    EXPECT_TRUE(test::sameColor(outline(), colors().secondaryControl, 40));
    EXPECT_EQ(kept->captions()[1]->background(), colors().secondaryControl);
}
