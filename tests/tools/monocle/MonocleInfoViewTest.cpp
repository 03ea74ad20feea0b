/*
 * Tests the Monocle's info badge. It covers the zoom and hex texts, where the badge sits above the
 * magnifier for each shape and size, the colours it draws, a pin button that exists only while
 * pinned, and a dot that follows whether the Monocle is active. Each test opens a Monocle on a
 * fake desk, changes the store, and calls shot() to lay out and render before it reads the badge's
 * widgets or pixels.
 */
#include "tools/monocle/MonocleInfoView.h"

#include "common/Dot.h"
#include "common/ImageButton.h"
#include "common/Theme.h"
#include "support/ViewTesting.h"
#include "tools/monocle/MonocleTesting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvandra;

namespace {

using test::MonocleDesk;

// The current theme's colours, compared with what the badge draws.
const BaseColorTheme& colors() { return Theme::shared().color().get(); }

// The badge's centre in its screen's points.
QPointF centreOf(const test::OpenMonocle& monocle, const QWidget* badge)
{
    return QRectF(monocle.onScreen(badge)).center();
}

} // namespace

// zoomText drops the fraction, so 2.9 shows as 2X. hexText gives 0.5 as 7F, which is 127, so 0.5 ×
// 255 = 127.5 is not rounded up. 0.2 gives 33, which is 51.
TEST(MonocleInfoView, TextsOfTheColourAndTheWholeZoom)
{
    EXPECT_EQ(MonocleInfoView::zoomText(2.9), "2X");
    EXPECT_EQ(MonocleInfoView::zoomText(4), "4X");
    EXPECT_EQ(MonocleInfoView::zoomText(32), "32X");
    EXPECT_EQ(MonocleInfoView::hexText(Color::sRGB(0, 0, 0)), "#000000");
    EXPECT_EQ(MonocleInfoView::hexText(Color::sRGB(1, 0.5, 0.2)), "#FF7F33");
}

TEST(MonocleInfoView, TheBadgeSitsCentredOnTheMagnifiersTopEdgeAndShowsTheColourAndZoom)
{
    MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    MonocleStore& store = monocle.store();
    MonocleInfoView* badge = monocle.view()->infoView();
    store.isInfoVisible = true;
    store.zoom = 2.9;
    monocle.shot();
    ASSERT_TRUE(badge->isVisibleTo(monocle.view()));
    // Before any capture no colour is known: a dash, and no swatch colour (the unknown pattern).
    EXPECT_EQ(badge->hexLabel()->text(), QStringLiteral("\u2014"));
    EXPECT_FALSE(badge->swatchColor().has_value());
    EXPECT_EQ(badge->zoomLabel()->text(), "2X");
    // A level-3 circle is 301 high: the badge's centre lies 150.5 above the location.
    EXPECT_NEAR(centreOf(monocle, badge).x(), 400, 1);
    EXPECT_NEAR(centreOf(monocle, badge).y(), 300 - 150.5, 1);
    // centre() puts the badge half the magnifier's height above the location: 300 − 301/2 = 149.5
    // and 300 − 81/2 = 259.5.
    EXPECT_EQ(MonocleInfoView::centre({400, 300}, {301, 301}), QPointF(400, 149.5));
    EXPECT_EQ(MonocleInfoView::centre({400, 300}, {151, 81}), QPointF(400, 259.5));

    store.shape = MonocleShape::rectangle;
    store.sizeLevel = 1;
    monocle.shot();
    // A level-1 rectangle is 81 high, so the badge's centre moves to about 40.5 above the
    // location.
    EXPECT_NEAR(centreOf(monocle, badge).y(), 300 - 40.5, 1);

    desk.addWindow(8, Rect(0, 0, 800, 600), QColor(0xFF, 0x80, 0x00));
    // Swaps the Monocle's own window for a transparent one, so the capture reads the orange window
    // behind it.
    desk.capture.removeWindow(monocle.window()->windowNumber());
    desk.addWindow(monocle.window()->windowNumber(), monocle.window()->frame(), Qt::transparent);
    store.capture();
    const QImage shot = monocle.shot();
    EXPECT_EQ(badge->hexLabel()->text(), "#FF8000");
    // The swatch is drawn in the colour, and the badge on the theme's background.
    const QRect onScreen = monocle.onScreen(badge);
    // At least a 24 × 24 patch inside the badge is orange, allowing a tolerance of 2.
    EXPECT_GE(test::countPixels(shot, QColor(0xFF, 0x80, 0x00), onScreen, 2), 24 * 24);
    // A point just inside the badge's right edge, halfway down, is drawn in the theme's background
    // colour.
    EXPECT_TRUE(
        test::sameColor(shot.pixelColor(onScreen.topRight() + QPoint(-1, onScreen.height() / 2)), colors().background));
}

// While unpinned there is no pin button. Pinning adds one to the right of the zoom label and
// widens the badge. Clicking it unpins, shows one "Pinning is OFF" notice, and leaves the location
// where it was.
TEST(MonocleInfoView, ThePinButtonEndsTheBadgeOnlyWhilePinnedAndUnpinsWithoutMoving)
{
    MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    MonocleStore& store = monocle.store();
    MonocleInfoView* badge = monocle.view()->infoView();
    store.isInfoVisible = true;
    store.capture(); // a known colour: its text keeps one width from here on
    monocle.shot();
    EXPECT_EQ(badge->pinButton(), nullptr);
    const int unpinnedWidth = badge->width();

    store.isPinned = true;
    monocle.shot();
    ImageButton* pin = badge->pinButton();
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->isVisibleTo(badge));
    EXPECT_GT(pin->geometry().left(), badge->zoomLabel()->geometry().right());
    EXPECT_GT(badge->width(), unpinnedWidth);

    // The pointer moves while pinned, so an unchanged location after the click shows that
    // unpinning did not jump to the pointer.
    desk.moveTo({600, 100});
    const Point pinnedAt = store.location.get();
    const int notices = MonocleDesk::noticeCount();
    test::click(pin, pin->rect().center());
    EXPECT_FALSE(store.isPinned.get());
    EXPECT_EQ(MonocleDesk::noticeCount(), notices + 1);
    EXPECT_EQ(MonocleDesk::lastLabelledValue(), (LabelledValue{"Pinning is", "OFF"}));
    EXPECT_EQ(store.location.get(), pinnedAt) << "the next pointer motion moves it";
    monocle.shot();
    EXPECT_EQ(badge->pinButton(), nullptr);
    EXPECT_EQ(badge->width(), unpinnedWidth);
}

// The dot uses the theme's primary colour while the store is active and the secondary control
// colour otherwise.
TEST(MonocleInfoView, TheDotFollowsWhetherTheMonocleIsActive)
{
    MonocleDesk desk;
    test::OpenMonocle monocle(desk);
    MonocleStore& store = monocle.store();
    store.isInfoVisible = true;
    monocle.shot();
    Dot* dot = monocle.view()->infoView()->dot();
    EXPECT_EQ(dot->fillColor(), colors().secondaryControl);
    store.isActive = true;
    monocle.shot();
    EXPECT_EQ(dot->fillColor(), colors().primary);
    store.isActive = false;
    monocle.shot();
    EXPECT_EQ(dot->fillColor(), colors().secondaryControl);
}
