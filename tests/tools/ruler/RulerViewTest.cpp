#include "tools/ruler/RulerView.h"

#include "common/Cursors.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "base/Animation.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TextPixels.h"
#include "support/ViewTesting.h"
#include "tools/ruler/MarkingsView.h"
#include "tools/ruler/RulerInfoView.h"
#include "tools/ruler/RulerSettingsView.h"
#include "tools/ruler/RulerStore.h"
#include "tools/ruler/RulerTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace solvandra;

namespace {

// A ruler view the size of a small screen, shown, with the modifier keys of the test's choosing.
struct Fixture {
    test::ScopedSettings settings;
    test::SharedSettings theme;
    test::FakeScreens screens{{test::FakeScreens::screen({0, 0, 800, 600})}};
    test::FakePointerSource pointer;
    std::shared_ptr<RulerStore> store = std::make_shared<RulerStore>();
    std::unique_ptr<RulerView> view;
    ModifierFlags flags = 0;

    Fixture()
    {
        view = std::make_unique<RulerView>(ViewEnvironment{&Theme::shared()}, store);
        view->modifierFlags = [this] { return flags; };
        view->resize(800, 600);
        view->show();
        settle();
    }
    ~Fixture()
    {
        view->setPopoverVisible(false);
        view.reset();
    }

    // The view reads the store again on the next pass after a change.
    void settle() { test::runOnePass(); }

    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        const QPointF global = view->mapToGlobal(at);
        QMouseEvent event(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void press(QPointF at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveTo(QPointF at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(QPointF at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    // A point of the ruler's own box (origin at its unturned top-leading corner) in the view.
    QPointF inBox(double x, double y) const { return view->boxTransform().map(QPointF(x, y)); }
};

} // namespace

TEST(RulerView, TheFirstTwoChangesOfADragPickAndRecordThenTheRulerFollowsThePointer)
{
    Fixture f;
    const QPointF start = f.inBox(100, 40);
    f.press(start); // change 1: picks the operation
    EXPECT_EQ(f.view->dragOperation(), RulerView::DragOperation::translation);
    f.moveTo(start + QPointF(10, 5)); // change 2: records the resting location
    EXPECT_TRUE(f.view->hasDragStarted());
    EXPECT_EQ(f.store->location.get(), (Point{400, 300}));
    f.moveTo(start + QPointF(30, 20)); // the whole displacement since the press
    EXPECT_EQ(f.store->location.get(), (Point{430, 320}));
    f.release(start + QPointF(30, 20));
    EXPECT_EQ(f.view->dragOperation(), RulerView::DragOperation::none);
    EXPECT_FALSE(f.view->hasDragStarted());

    // A click without motion moves nothing.
    f.press(f.inBox(100, 40));
    f.release(f.inBox(100, 40));
    EXPECT_EQ(f.store->location.get(), (Point{430, 320}));
}

TEST(RulerView, CommandAloneTurnsAboutTheAnchorAndShiftSnapsFromTheNextEvent)
{
    Fixture f;
    const Point anchor = f.store->rotationAnchor(); // (236, 340)
    // Pointer positions are whole points, as the window system gives them.
    const auto atAngle = [&](double degrees) {
        const double r = degrees * M_PI / 180;
        return QPointF(std::round(anchor.x + 200 * std::cos(r)), std::round(anchor.y + 200 * std::sin(r)));
    };
    const auto direction = [&](QPointF p) { return std::atan2(p.y() - anchor.y, p.x() - anchor.x) * 180 / M_PI; };
    f.flags = modifier::command;
    f.press(atAngle(-10));
    EXPECT_EQ(f.view->dragOperation(), RulerView::DragOperation::rotation);
    f.flags = 0; // released after the start: still turning
    f.moveTo(atAngle(-10));
    f.moveTo(atAngle(17.3));
    const double turned = direction(atAngle(17.3)) - direction(atAngle(-10));
    EXPECT_NEAR(f.store->angle.get(), turned, 1e-9);
    EXPECT_NEAR(turned, 27.3, 0.2);
    EXPECT_EQ(f.store->rotationAnchor(), anchor) << "the pivot stays";
    f.flags = modifier::shift;
    f.moveTo(atAngle(22.1));
    EXPECT_EQ(f.store->angle.get(), 30);
    f.flags = 0;
    f.moveTo(atAngle(22.1));
    EXPECT_NEAR(f.store->angle.get(), direction(atAngle(22.1)) - direction(atAngle(-10)), 1e-9);
    // Round past the pivot's right: the stored angle stays in [0, 360).
    f.moveTo(atAngle(-60));
    EXPECT_NEAR(f.store->angle.get(), 360 + direction(atAngle(-60)) - direction(atAngle(-10)), 1e-9);
    EXPECT_GT(f.store->angle.get(), 300);
    f.release(atAngle(-60));
}

TEST(RulerView, CommandWithShiftAtTheStartMoves)
{
    Fixture f;
    f.flags = modifier::command | modifier::shift;
    f.press(f.inBox(100, 40));
    EXPECT_EQ(f.view->dragOperation(), RulerView::DragOperation::translation);
    f.flags = modifier::command; // pressed later: the drag keeps moving
    f.moveTo(f.inBox(100, 40));
    f.moveTo(f.inBox(100, 40) + QPointF(0, 50));
    EXPECT_EQ(f.store->location.get(), (Point{400, 350}));
    EXPECT_EQ(f.store->angle.get(), 0);
}

TEST(RulerView, DraggingAHandleResizesFromItsEndAndMovesNothingElse)
{
    Fixture f;
    const QPointF handle = f.inBox(300 + 14 + 7, 50);
    EXPECT_EQ(f.view->part(handle), RulerView::Part::trailingHandle);
    f.press(handle);
    f.moveTo(handle + QPointF(3, 0));
    EXPECT_EQ(f.store->length.get(), 300);
    for (int step = 1; step <= 8; ++step)
        f.moveTo(handle + QPointF(5 * step, 7));
    f.release(handle + QPointF(40, 7));
    EXPECT_EQ(f.store->length.get(), 340);
    EXPECT_EQ(f.store->rotationAnchor(), (Point{236, 340})) << "the zero end stays";

    // Turned a quarter: only motion along the ruler's axis, now downwards, counts.
    f.store->angle = 90;
    f.settle();
    const QPointF turned = f.inBox(340 + 14 + 7, 50);
    f.press(turned);
    f.moveTo(turned + QPointF(30, 0));
    f.moveTo(turned + QPointF(30, -20));
    f.release(turned + QPointF(30, -20));
    EXPECT_EQ(f.store->length.get(), 320);
}

TEST(RulerView, AClickOnTheIconOpensTheSettingsAndMovesNothing)
{
    Fixture f;
    const QRectF icon = RulerInfoView::iconRect(f.view->badgeLayout(), false);
    const QPointF at = f.inBox(icon.center().x(), icon.center().y());
    EXPECT_EQ(f.view->part(at), RulerView::Part::settingsIcon);
    f.press(at);
    f.moveTo(at + QPointF(3, 3));
    f.moveTo(at + QPointF(30, 30));
    f.release(at + QPointF(30, 30));
    EXPECT_FALSE(f.view->isPopoverVisible()) << "released away from the icon";
    f.press(at);
    f.release(at);
    EXPECT_TRUE(f.view->isPopoverVisible());
    ASSERT_NE(f.view->settingsView(), nullptr);
    EXPECT_EQ(f.store->location.get(), (Point{400, 300}));

    // The badge's text belongs to the ruler: a drag there moves it.
    const QRectF badge = RulerInfoView::badgeRect(f.view->badgeLayout());
    EXPECT_EQ(f.view->part(f.inBox(badge.left() + 4, badge.center().y())), RulerView::Part::body);
}

TEST(RulerView, TheSettingsHangBelowTheIconWithTheArrowUpAndAboveItNearTheScreensBottom)
{
    Fixture f;
    Theme::shared().setMode(InterfaceMode::light);
    f.settle();
    const QColor ground = Theme::shared().color()->background;
    const auto opaque = [](const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 200; };
    const struct {
        const char* where;
        Point location;
        bool below;
    } places[] = {{"in the middle", {400, 300}, true}, {"near the bottom", {400, 540}, false}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        f.store->location = place.location;
        f.settle();
        const QRectF iconInView = f.view->boxTransform().mapRect(RulerInfoView::iconRect(f.view->badgeLayout(), false));
        const QRectF icon(f.view->mapToGlobal(iconInView.topLeft()), iconInView.size());
        f.press(iconInView.center());
        f.release(iconInView.center());
        ASSERT_NE(f.view->settingsView(), nullptr);
        QWidget* panel = f.view->settingsView()->window();
        const QRect frame = panel->geometry();
        EXPECT_EQ(frame.top() >= icon.bottom(), place.below) << frame.top() << " " << icon.top();
        EXPECT_EQ(frame.bottom() <= icon.top(), !place.below) << frame.bottom() << " " << icon.top();

        // The arrow: drawn on the edge that faces the icon, under the icon's middle; beside its
        // tip, and along the other edge, the panel's own ground.
        const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const int tip = int(icon.center().x()) - frame.left();
        const int near = place.below ? 3 : image.height() - 4;
        const int far = place.below ? image.height() - 4 : 3;
        EXPECT_TRUE(opaque(image, tip, near));
        EXPECT_TRUE(test::sameColor(image.pixelColor(tip, near), ground));
        EXPECT_FALSE(opaque(image, tip - 7, near)) << "the arrow narrows to its tip";
        EXPECT_TRUE(opaque(image, tip - 7, far)) << "the panel itself";
        f.view->setPopoverVisible(false);
    }
}

TEST(RulerView, ClickRegionIsTheTurnedBoxAndTheBadge)
{
    Fixture f;
    const ClickRegion region = f.view->clickRegion();
    EXPECT_TRUE(region.contains(QPointF(400, 300)));
    EXPECT_TRUE(region.contains(QPointF(240, 265)));
    EXPECT_FALSE(region.contains(QPointF(400, 200)));
    EXPECT_FALSE(region.contains(QPointF(600, 300)));

    // A badge longer than a short ruler sticks out of its box and still takes clicks.
    f.store->length = 20;
    f.settle();
    const QRectF badge = RulerInfoView::badgeRect(f.view->badgeLayout());
    ASSERT_GT(badge.right(), 20 + 28);
    EXPECT_TRUE(f.view->clickRegion().contains(f.inBox(badge.right() - 2, badge.center().y())));
    f.store->length = 300;

    // A very long ruler takes clicks only where it lies in the window.
    f.store->length = RulerStore::maximumExtent;
    f.store->location = Point{100 + (RulerStore::maximumExtent + 28) / 2, 300}; // the anchor at (100, 340)
    f.store->angle = 45;
    f.settle();
    const auto rects = f.view->clickRegion().deviceRects(1);
    ASSERT_FALSE(rects.empty());
    for (const QRect& rect : rects)
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(rect));
    EXPECT_TRUE(f.view->clickRegion().contains(QPointF(100 + 200, 340 + 200 - 30)));
    f.store->length = 300;
    f.store->location = Point{400, 300};

    f.store->angle = 90; // hanging down from the anchor (236, 340)
    f.settle();
    const ClickRegion turned = f.view->clickRegion();
    EXPECT_TRUE(turned.contains(QPointF(236 + 40, 340 + 150)));
    EXPECT_FALSE(turned.contains(QPointF(400, 300)));
    EXPECT_EQ(f.view->part(QPointF(400, 300)), RulerView::Part::none);
}

TEST(RulerView, DrawsHandlesJawsAndMarkingsInTheThemeColours)
{
    Fixture f;
    Theme::shared().setMode(InterfaceMode::light);
    f.settle();
    const auto& colors = Theme::shared().color().get();
    const auto colourAt = [&](double x, double y) {
        const QPoint p = f.inBox(x, y).toPoint();
        return f.view->grab().toImage().pixelColor(p);
    };
    EXPECT_TRUE(test::sameColor(colourAt(2, 50), colors.control));
    EXPECT_TRUE(test::sameColor(colourAt(2, 18), colors.control)) << "the leading jaw";
    EXPECT_TRUE(test::sameColor(colourAt(160, 50), colors.background, 12)) << "the markings' ground";
    EXPECT_TRUE(test::sameColor(colourAt(14 + 50.2, 22), colors.text, 40)) << "a large tick";

    // Grips: secondaryControl while inactive, primary while active. Each grip is a point wide and
    // centred on a pixel edge, so at this scale it covers half of two pixels.
    const QPointF grip(6, 50);
    EXPECT_TRUE(
        test::sameColor(colourAt(grip.x(), grip.y()), test::blend(colors.secondaryControl, colors.control, 0.5), 12));
    f.store->isActive = true;
    f.settle();
    EXPECT_TRUE(test::sameColor(colourAt(grip.x(), grip.y()), test::blend(colors.primary, colors.control, 0.5), 12));

    // Calipers off: the jaws fade out and keep their place.
    const QColor empty = f.view->grab().toImage().pixelColor(790, 10);
    f.store->hasCalipers = false;
    ASSERT_TRUE(test::runUntil([&] { return f.view->jawOpacity() == 0; }, 2000));
    f.settle();
    EXPECT_EQ(colourAt(2, 18), empty);
    EXPECT_TRUE(test::sameColor(colourAt(2, 50), colors.control)) << "the handle stays";
}

TEST(RulerView, TurnedPastAQuarterItsLabelsAndBadgeStillReadFromLeftToRight)
{
    Fixture f;
    Theme::shared().setMode(InterfaceMode::light);
    f.store->isActive = true;
    f.settle();
    const auto& colors = Theme::shared().color().get();
    const QFont labelFont = f.view->fonts().caption1Font;
    const QColor badgeInk(0, 0, 0, 217); // the light scheme's text
    // The label of the large tick at 100 points, and the length leading the badge's line.
    const auto labels = MarkingsView::labels(tick(UnitType::pixel), f.store->length, f.view->fonts().caption1FontSize);
    ASSERT_GE(labels.size(), 3u);
    const MarkingsView::Label& label = labels[2];
    ASSERT_EQ(label.text, "100");

    // Up to a quarter turn either way the texts turn with the ruler; past it they turn half
    // round more, so that their baselines still point to the right on screen.
    const struct {
        double angle, reading;
    } turns[] = {{0, 0}, {45, 45}, {135, -45}, {180, 0}, {225, 45}, {300, -60}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.angle);
        f.store->angle = turn.angle;
        f.settle();
        const QImage image = f.view->grab().toImage();
        const QPointF labelCentre =
            f.inBox(RulerStore::endInset + label.centre.x(), RulerStore::handleHeight + label.centre.y());
        EXPECT_TRUE(
            test::readsTurned(image, labelCentre, label.text, labelFont, colors.text, colors.background, turn.reading));

        // The badge reads as a whole: turned about its middle, its first text keeps its place
        // in the line.
        const RulerInfoView::Layout& badge = f.view->badgeLayout();
        const RulerInfoView::Text& length = badge.texts.front();
        ASSERT_EQ(length.text, "300");
        const QRectF badgeRect = RulerInfoView::badgeRect(badge);
        const QPointF badgeMiddle = f.inBox(badgeRect.center().x(), badgeRect.center().y());
        const QPointF fromMiddle = length.rect.center() - QPointF(badge.size.width() / 2, badge.size.height() / 2);
        const QPointF lengthCentre = badgeMiddle + QTransform().rotate(turn.reading).map(fromMiddle);
        EXPECT_TRUE(
            test::readsTurned(image, lengthCentre, length.text, length.font, badgeInk, colors.primary, turn.reading));
    }
}

TEST(RulerView, PointerMarkerShowsWhileThereIsAnOffset)
{
    Fixture f;
    const auto& colors = Theme::shared().color().get();
    const auto markerPixels = [&] {
        // The quarter of the body farthest from the ticks, right of the badge.
        const QImage image = f.view->grab().toImage();
        int count = 0;
        for (double x = 200; x < 300; x += 1) {
            const QPoint p = f.inBox(14 + x + 0.5, 20 + 58).toPoint();
            if (test::sameColor(image.pixelColor(p), colors.primary, 30))
                ++count;
        }
        return count;
    };
    EXPECT_EQ(markerPixels(), 0);
    f.store->pointerOffset = 250.0;
    f.settle();
    EXPECT_EQ(markerPixels(), 3);
}

TEST(RulerView, ASpringBackIsDrawnOverTimeWhileTheStoreHoldsTheNewPlace)
{
    Fixture f;
    withAnimation(Animation::spring(0.55, 0.825), [&] { f.store->location = Point{100, 100}; });
    EXPECT_EQ(f.store->location.get(), (Point{100, 100}));
    EXPECT_NE(f.view->boxTransform().map(QPointF(0, 0)),
              RulerView::boxTransform({100, 100}, 0, 300).map(QPointF(0, 0)));
    EXPECT_TRUE(test::runUntil(
        [&] {
            return f.view->boxTransform().map(QPointF(0, 0))
                == RulerView::boxTransform({100, 100}, 0, 300).map(QPointF(0, 0));
        },
        3000));
    // Unanimated changes are drawn at once.
    f.store->location = Point{200, 200};
    EXPECT_EQ(f.view->boxTransform().map(QPointF(0, 0)),
              RulerView::boxTransform({200, 200}, 0, 300).map(QPointF(0, 0)));
}

TEST(RulerView, HoveringAHandleShowsTheResizeCursorAndTheIconItsTooltip)
{
    Fixture f;
    const auto hoverAt = [&](QPointF at) { f.send(QEvent::MouseMove, at, Qt::NoButton); };
    hoverAt(f.inBox(7, 50));
    EXPECT_EQ(f.view->cursor().shape(), Cursors::resizeEastWest().shape());
    EXPECT_EQ(f.view->cursor().pixmap().cacheKey(), Cursors::resizeEastWest().pixmap().cacheKey());
    hoverAt(f.inBox(150, 50));
    EXPECT_EQ(f.view->cursor().shape(), Qt::ArrowCursor);

    const QRectF icon = RulerInfoView::iconRect(f.view->badgeLayout(), false);
    hoverAt(f.inBox(icon.center().x(), icon.center().y()));
    EXPECT_TRUE(ToolTip::isShown());
    hoverAt(f.inBox(150, 50));
    EXPECT_FALSE(ToolTip::isShown());
}

TEST(RulerView, AMoveThatReachesAnotherScreenTakesTheWindowThere)
{
    Fixture f;
    f.screens.set({test::FakeScreens::screen({0, 0, 800, 600}), test::FakeScreens::screen({800, 0, 1024, 768})});
    const auto window = test::FakeRulerWindow::link(*f.store, {0, 0, 800, 600});
    const QPointF start = f.inBox(100, 40);
    f.press(start);
    f.moveTo(start + QPointF(5, 0));
    f.pointer.location = {790, 300};
    f.moveTo(start + QPointF(10, 0));
    EXPECT_EQ(window->frame(), (Rect{0, 0, 800, 600}));
    f.pointer.location = {810, 300};
    f.moveTo(start + QPointF(30, 0));
    EXPECT_EQ(window->frame(), (Rect{800, 0, 1024, 768}));
    f.release(start + QPointF(30, 0));
}

TEST(RulerView, TheNumberAtTheEndOfTheScaleIsReadWholeTheRightWayUpAndTurned)
{
    Fixture f;
    Theme::shared().setMode(InterfaceMode::light);
    f.store->unit = UnitType::pixel; // a number every 50 points
    const QFontMetricsF metrics(Theme::shared().font()->caption1Font);
    const double advance = metrics.horizontalAdvance("300");
    const auto& colors = Theme::shared().color().get();
    for (double angle : {0.0, 180.0}) {
        SCOPED_TRACE(angle);
        f.store->angle = angle;
        f.store->length = 300;
        f.store->location = Point{600, 300}; // turned either way, the ruler stays in the view
        f.settle();
        const QImage image = f.view->grab().toImage();
        // The columns of the body's number row, near its end, that hold ink of the text.
        std::vector<int> ink;
        for (int x = 300 - 2 * static_cast<int>(advance); x < 300 + 30; ++x) {
            for (double y = 14; y < 30; y += 0.5) {
                const QPointF at = f.inBox(14 + x + 0.5, 20 + y);
                if (!QRectF(image.rect()).contains(at))
                    continue;
                if (test::sameColor(image.pixelColor(at.toPoint()), colors.text, 90)) {
                    ink.push_back(x);
                    break;
                }
            }
        }
        ASSERT_FALSE(ink.empty());
        EXPECT_LT(ink.back(), 300) << "nothing of a number past the end";
        // "300" whole: as wide as its text, not the half left of a number centred on the end.
        EXPECT_GE(ink.back() - ink.front() + 1, advance - 3);
    }
}
