/*
 * Checks that SlideView places every tour slide side by side on one strip, each 640 by 480, and
 * shows slide i by moving the strip to x = -i × 640. A move through next() slides there over time,
 * while setting the index directly puts the strip there at once. The second test checks each
 * slide's picture and the icon on the last slide.
 */
#include "preferences/SlideView.h"

#include "platform/Bundle.h"
#include "preferences/TourViewsTesting.h"
#include "support/RunLoop.h"

using namespace solvandra;

TEST(SlideView, ExactlyTheSlideAtTheIndexShowsAndAMoveSlidesTheStripThere)
{
    test::TourViews tour;
    SlideView* slides = tour.view->slideView();
    EXPECT_EQ(slides->size(), QSize(640, 480));
    // 11 slides × 640 gives a strip 7040 wide.
    EXPECT_EQ(slides->strip()->geometry(), QRect(0, 0, 11 * 640, 480));
    int x = 0;
    for (TourSlide slide : allCases<TourSlide>()) {
        EXPECT_EQ(slides->slideView(slide)->geometry(), QRect(x, 0, 640, 480)) << rawValue(slide);
        x += 640;
    }

    // An animated move slides the strip, and it comes to rest on the new slide.
    tour.store.next();
    tour.store.next();
    EXPECT_TRUE(slides->isSliding());
    EXPECT_GT(slides->strip()->x(), -2 * 640);
    ASSERT_TRUE(test::runUntil([&] { return !slides->isSliding(); }, 3000));
    EXPECT_EQ(slides->strip()->x(), -2 * 640);

    // A move without an animation is there at once.
    tour.store.index = 8;
    EXPECT_FALSE(slides->isSliding());
    EXPECT_EQ(slides->strip()->x(), -8 * 640);
}

TEST(SlideView, EverySlideButTheFirstShowsItsPictureAndTheLastTheIconOverIt)
{
    test::TourViews tour;
    SlideView* slides = tour.view->slideView();
    for (TourSlide slide : allCases<TourSlide>()) {
        if (slide == TourSlide::start)
            continue;
        SCOPED_TRACE(rawValue(slide));
        auto* picture = dynamic_cast<SlidePicture*>(slides->slideView(slide));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->imageName(), imageName(slide));
        EXPECT_EQ(picture->iconRect().isEmpty(), slide != TourSlide::end);
    }
    auto* end = dynamic_cast<SlidePicture*>(slides->slideView(TourSlide::end));
    // A 300-square icon at x 170 = (640 − 300) / 2 is centred across the slide. At y 40 its centre
    // is at 190, which is 50 above the slide's centre at 240.
    EXPECT_EQ(end->iconRect(), QRectF(170, 240 - 150 - 50, 300, 300));

    // On screen: the lens slide is its picture from the bundle, stretched over the slide.
    tour.store.index = static_cast<int>(TourSlide::lens);
    const QImage shown = slides->grab().toImage();
    const QImage expected = QImage(*Bundle::main().path("tour-lens", "png")).scaled(shown.size());
    // Four sample points with a colour tolerance of 6 are compared against the bundle picture
    // scaled to the grabbed size.
    for (const QPoint at : {QPoint(10, 10), QPoint(320, 240), QPoint(600, 450), QPoint(200, 100)})
        EXPECT_TRUE(test::sameColor(shown.pixelColor(at), expected.pixelColor(at), 6)) << at.x() << "," << at.y();
}
