/*
 * Tests the tour's navigator: the Back and Next buttons, the eleven slide dots and each dot's
 * tooltip. Each test builds a TourViews harness and drives its store's slide index, directly or by
 * sending clicks and enter and leave events. It then reads the index back along with the button,
 * dot and tooltip state.
 */
#include "preferences/NavigatorView.h"

#include "common/ButtonContainer.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "preferences/TourSlide.h"
#include "preferences/TourViewsTesting.h"
#include "support/FakePointerSource.h"

#include <QLabel>

using namespace solvandra;

TEST(NavigatorView, BackAndNextAreEnabledExceptAtTheEnds)
{
    test::TourViews tour;
    NavigatorView* navigator = tour.view->navigatorView();
    ASSERT_TRUE(navigator);
    struct Case {
        int index;
        bool back;
        bool next;
    };
    // Eleven slides run from index 0 to 10, so Back is off only at 0 and Next only at 10; the
    // middle indices are spot checks.
    for (const Case& c :
         {Case{0, false, true}, Case{1, true, true}, Case{5, true, true}, Case{9, true, true}, Case{10, true, false}}) {
        SCOPED_TRACE(c.index);
        tour.store.index = c.index;
        EXPECT_EQ(navigator->backButton()->environment().isEnabled, c.back);
        EXPECT_EQ(navigator->nextButton()->environment().isEnabled, c.next);
        // A disabled button takes no click; an enabled one moves by one.
        test::click(navigator->backButton(), navigator->backButton()->rect().center());
        // For example, at index 5 Back is enabled and moves to 4; at index 0 it is disabled and
        // the index stays 0.
        EXPECT_EQ(tour.store.index.get(), c.back ? c.index - 1 : c.index);
        // The index is restored between the two clicks so Next starts from the case's index.
        tour.store.index = c.index;
        test::click(navigator->nextButton(), navigator->nextButton()->rect().center());
        EXPECT_EQ(tour.store.index.get(), c.next ? c.index + 1 : c.index);
    }
    // Both buttons are drawn selected whatever their enabled state.
    EXPECT_TRUE(navigator->backButton()->isSelected());
    EXPECT_TRUE(navigator->nextButton()->isSelected());
}

TEST(NavigatorView, ElevenDotsShowTheSlideInPrimaryAndGoStraightToTheirSlide)
{
    test::TourViews tour;
    NavigatorView* navigator = tour.view->navigatorView();
    const auto& dots = navigator->dots();
    ASSERT_EQ(dots.size(), 11u);
    const auto& colors = Theme::shared().color().get();
    // Starting on slide 2 and clicking the tenth dot jumps straight to 9, not one step at a time.
    tour.store.index = 2;
    test::click(dots[9], dots[9]->rect().center());
    EXPECT_EQ(tour.store.index.get(), 9);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(navigator->dotColor(i), i == 9 ? colors.primary : colors.secondaryControl) << i;
    // Drawn so: the middle of the shown slide's dot is primary, another's secondaryControl.
    const QImage shown = tour.host->grab();
    // Dot centres are mapped through the host's window to sample the grabbed image.
    const auto centre = [&](int i) { return dots[i]->mapTo(tour.host->window(), dots[i]->rect().center()); };
    EXPECT_TRUE(test::sameColor(shown.pixelColor(centre(9)), colors.primary, 10));
    EXPECT_TRUE(test::sameColor(shown.pixelColor(centre(3)), colors.secondaryControl, 10));
    // The shown slide's dot leaves the slide where it is.
    test::click(dots[9], dots[9]->rect().center());
    EXPECT_EQ(tour.store.index.get(), 9);
    // Back and Next sit at either end, the dots between them.
    EXPECT_LT(navigator->backButton()->x(), dots.front()->mapTo(navigator, QPoint(0, 0)).x());
    EXPECT_GT(navigator->nextButton()->x(), dots.back()->mapTo(navigator, QPoint(0, 0)).x());
}

TEST(NavigatorView, HoveringADotShowsItsSlidesTitle)
{
    // Declared before the tour, it is in place when the tour views are built and outlives them.
    test::FakePointerSource pointer;
    test::TourViews tour;
    const auto& dots = tour.view->navigatorView()->dots();
    const auto slides = allCases<TourSlide>();
    // Slides 0, 4 and 9 are spot checks of the dot-to-title mapping.
    for (std::size_t i : {std::size_t(0), std::size_t(4), std::size_t(9)}) {
        QEvent enter(QEvent::Enter);
        // sendEvent delivers synchronously, so the tooltip state can be checked right after.
        QApplication::sendEvent(dots[i], &enter);
        ASSERT_TRUE(ToolTip::isShown());
        auto* label = ToolTip::window().contentView()->findChild<QLabel*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), title(slides[i]));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(dots[i], &leave);
        // Leaving the dot hides the tooltip before the next dot is tried.
        EXPECT_FALSE(ToolTip::isShown());
    }
}
