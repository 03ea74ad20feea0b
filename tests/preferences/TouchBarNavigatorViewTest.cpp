/*
 * Tests the Touch Bar's tour navigator against a TourStore it shares with the test. The back and
 * next buttons move the store's index, and each button is disabled at its own end. The page dots
 * are read from a grab of the host, so the test checks what is actually drawn: the current slide
 * in the theme's primary colour and every other slide in secondaryControl, and this must still
 * hold after the theme changes.
 */
#include "preferences/TouchBarNavigatorView.h"

#include "common/Theme.h"
#include "preferences/TourSlide.h"
#include "preferences/TourStore.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarButton.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

class TouchBarNavigatorViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed colour type and mode make the first colours known before any test changes them.
        Theme::shared().setColorType(ColorType::blue);
        Theme::shared().setMode(InterfaceMode::light);
    }

    const BaseColorTheme& colors() const { return Theme::shared().color().get(); }

    // The positions whose dot is drawn in the colour, read from the picture the user sees.
    std::vector<int> dotsDrawnIn(const QColor& colour) const
    {
        const QImage picture = host.grab();
        std::vector<int> positions;
        for (int position = 0; position < tourSlideCount; ++position) {
            // Dots are 16 apart, so the centre of dot 3 is at 48 + dotDiameter / 2, measured in
            // the dot row's coordinates and then mapped into the grabbed window.
            const int x = position * 16 + TouchBarNavigatorView::dotDiameter / 2;
            const QPoint centre = view->dots()->mapTo(host.window(), QPoint(x, TouchBarNavigatorView::dotDiameter / 2));
            if (test::sameColor(picture.pixelColor(centre), colour))
                positions.push_back(position);
        }
        return positions;
    }

    test::ScopedSettings settings;
    test::SharedSettings restore;
    // The view is given the same store that the test reads and drives.
    std::shared_ptr<TourStore> store = std::make_shared<TourStore>(TourTab::welcome);
    TouchBarNavigatorView* view = new TouchBarNavigatorView(store);
    test::ViewHost host{view};
};

} // namespace

TEST_F(TouchBarNavigatorViewTest, BackAndNextMoveTheSharedStoreAndStopAtBothEnds)
{
    struct Step {
        const char* press;
        int index;
        bool backEnabled;
        bool nextEnabled;
    };
    // From the first slide: Back does nothing, Next walks to the eleventh, where it stops.
    std::vector<Step> steps{{"back", 0, false, true}};
    for (int i = 1; i < tourSlideCount; ++i)
        steps.push_back({"next", i, true, i < tourSlideCount - 1});
    steps.push_back({"next", tourSlideCount - 1, true, false});
    steps.push_back({"back", tourSlideCount - 2, true, true});

    EXPECT_FALSE(view->backButton()->isEnabled());
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.press) + " to " + std::to_string(step.index));
        (std::string(step.press) == "back" ? view->backButton() : view->nextButton())->tap();
        // The buttons and dots update only after events have run.
        test::runOnePass();
        EXPECT_EQ(store->index.get(), step.index);
        EXPECT_EQ(view->backButton()->isEnabled(), step.backEnabled);
        EXPECT_EQ(view->nextButton()->isEnabled(), step.nextEnabled);
        // Exactly one dot, the current slide's, must be drawn in the primary colour.
        EXPECT_EQ(dotsDrawnIn(colors().primary), std::vector<int>{step.index});
    }
}

TEST_F(TouchBarNavigatorViewTest, TheDotsFollowTheWindowsMovesAndTheTheme)
{
    // select is how moves from the tour window arrive, not from the Touch Bar buttons.
    store->select(4); // the tour window's own page dots or arrow keys
    test::runOnePass();
    EXPECT_EQ(dotsDrawnIn(colors().primary), std::vector<int>{4});
    // The other ten dots are drawn in secondaryControl.
    EXPECT_EQ(dotsDrawnIn(colors().secondaryControl).size(), std::size_t(tourSlideCount - 1));

    Theme::shared().setColorType(ColorType::green);
    Theme::shared().setMode(InterfaceMode::dark);
    test::runOnePass();
    // colors() reads the theme on every call, so these checks compare against the green, dark
    // colours.
    EXPECT_EQ(dotsDrawnIn(colors().primary), std::vector<int>{4});
    EXPECT_EQ(dotsDrawnIn(colors().secondaryControl).size(), std::size_t(tourSlideCount - 1));
}
