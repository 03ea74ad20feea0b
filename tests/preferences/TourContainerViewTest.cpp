/*
 * Tests the tour's container view: its title row with the two tabs, switching between the slides
 * and the What's New view, the slides placed above the navigator, and the close dot. Changes to
 * the store's tab are shown by the tab selection and by which view is visible, and the slide view
 * and its index are kept while What's New is shown.
 */
#include "preferences/TourContainerView.h"

#include "common/DeleteButton.h"
#include "common/WindowContentContainer.h"
#include "preferences/NavigatorView.h"
#include "preferences/SlideView.h"
#include "preferences/TabItem.h"
#include "preferences/TitleToolbar.h"
#include "preferences/TourViewsTesting.h"
#include "preferences/WhatsNewView.h"
#include "services/AppInfo.h"
#include "support/RunLoop.h"

using namespace solvandra;

TEST(TourContainerView, TheTitleRowHoldsTheTwoTabsAndTheSelectedOneFollowsTheStore)
{
    test::TourViews tour;
    TitleToolbar* title = tour.view->titleToolbar();
    EXPECT_EQ(tour.view->container()->title(), title);
    // The welcome tab's title is built from the application's name.
    EXPECT_EQ(title->welcomeTab()->title(), "The " + AppInfo::name() + " Tour");
    EXPECT_EQ(title->whatsNewTab()->title(), "What's New");
    EXPECT_LT(title->welcomeTab()->x(), title->whatsNewTab()->x());
    EXPECT_TRUE(title->welcomeTab()->isSelected());
    EXPECT_FALSE(title->whatsNewTab()->isSelected());
    EXPECT_FALSE(tour.view->container()->useVisualEffect());
    // Assigning the store's tab changes the selection with no run-loop pass in between.
    tour.store.tab = TourTab::whatsNew;
    EXPECT_FALSE(title->welcomeTab()->isSelected());
    EXPECT_TRUE(title->whatsNewTab()->isSelected());
    EXPECT_EQ(title->whatsNewTab()->cursor().shape(), Qt::PointingHandCursor);
}

TEST(TourContainerView, SwitchingToWhatsNewAndBackKeepsTheSlide)
{
    test::TourViews tour;
    tour.store.index = 5;
    SlideView* slides = tour.view->slideView();
    ASSERT_TRUE(slides);
    // What's New is made only when it is first shown, so it does not exist yet.
    EXPECT_EQ(tour.view->whatsNewView(), nullptr); // the notes are read when they first show

    // Clicking the tab sets the store's tab. The view that is then made has the same 640 by 480
    // size as the slides.
    test::click(tour.view->titleToolbar()->whatsNewTab(), {3, 3});
    EXPECT_EQ(tour.store.tab.get(), TourTab::whatsNew);
    ASSERT_TRUE(tour.view->whatsNewView());
    EXPECT_TRUE(tour.view->whatsNewView()->isVisible());
    EXPECT_FALSE(slides->isVisible());
    EXPECT_EQ(tour.view->whatsNewView()->size(), QSize(640, 480));

    // Going back shows the same SlideView object, still on slide 5, with the strip at -3200.
    test::click(tour.view->titleToolbar()->welcomeTab(), {3, 3});
    EXPECT_EQ(tour.store.tab.get(), TourTab::welcome);
    EXPECT_EQ(tour.store.index.get(), 5);
    EXPECT_EQ(tour.view->slideView(), slides);
    EXPECT_TRUE(slides->isVisible());
    EXPECT_FALSE(tour.view->whatsNewView()->isVisible());
    EXPECT_EQ(slides->strip()->x(), -5 * 640);
}

TEST(TourContainerView, TheSlidesSitOverTheNavigatorAtLeast640Wide)
{
    test::TourViews tour;
    SlideView* slides = tour.view->slideView();
    NavigatorView* navigator = tour.view->navigatorView();
    ASSERT_TRUE(slides && navigator);
    EXPECT_EQ(slides->size(), QSize(640, 480));
    // The navigator's top is exactly 480 below the slides' top, so it sits directly under them.
    EXPECT_EQ(navigator->mapTo(tour.view, QPoint(0, 0)).y(), slides->mapTo(tour.view, QPoint(0, 0)).y() + 480);
    EXPECT_GE(tour.view->container()->content()->width(), 640);
}

TEST(TourContainerView, TheCloseDotClosesTheTour)
{
    test::TourViews tour;
    // The flag is set to true first, so the click's change to false can be seen.
    tour.toolBox.isTourOpen = true;
    test::click(tour.view->container()->closeButton(), {7, 7});
    EXPECT_FALSE(tour.toolBox.isTourOpen.get());
}
