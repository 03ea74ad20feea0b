/*
 * Checks the tour's first slide: six tool buttons in a row, each showing its tool's title and
 * moving the shared store to that tool's slide when clicked, with an icon above them. The tests
 * also check where the buttons sit on the slide and that their titles stay black in dark mode.
 */
#include "preferences/StartSlide.h"

#include "SolvandraTool/ToolMetadata.h"
#include "common/ButtonContainer.h"
#include "preferences/SlideView.h"
#include "preferences/ToolNavigationButton.h"
#include "preferences/TourViewsTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QLabel>

using namespace solvandra;

namespace {

StartSlide* startSlide(test::TourViews& tour)
{
    // Returns null if the start slide is not a StartSlide, which the callers then check with
    // ASSERT_TRUE.
    return dynamic_cast<StartSlide*>(tour.view->slideView()->slideView(TourSlide::start));
}

} // namespace

TEST(StartSlide, EachToolButtonShowsItsToolsSlide)
{
    test::TourViews tour;
    StartSlide* start = startSlide(tour);
    ASSERT_TRUE(start);
    const auto& buttons = start->buttons();
    ASSERT_EQ(buttons.size(), 6u);
    // Slides 2 to 7 are the tool slides, lens through crosshair, in the same order as the buttons.
    const std::vector<std::pair<ToolType, int>> expected{
        {ToolType::lens, 2},  {ToolType::ruler, 3},   {ToolType::frame, 4},
        {ToolType::guide, 5}, {ToolType::monocle, 6}, {ToolType::crosshair, 7},
    };
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->type(), expected[i].first);
        // The slide's own title must match the tool's title, so a button and its slide carry the
        // same name.
        EXPECT_EQ(title(allCases<TourSlide>()[static_cast<std::size_t>(expected[i].second)]),
                  ToolMetadata::of(expected[i].first).title);
        EXPECT_EQ(buttons[i]->findChild<QLabel*>()->text(), ToolMetadata::of(expected[i].first).title);
        // The index is reset to 0 before each click, so every click produces a visible move.
        tour.store.index = 0;
        test::click(buttons[i]->container(), buttons[i]->container()->rect().center());
        EXPECT_EQ(tour.store.index.get(), expected[i].second);
    }
}

TEST(StartSlide, TheIconIsAboveAndTheButtonsShareARowNearTheBottom)
{
    test::TourViews tour;
    StartSlide* start = startSlide(tour);
    ASSERT_TRUE(start);
    // The icon at 128 points, 150 above the centre.
    EXPECT_EQ(start->picture()->imageName(), "tour-start");
    // A 128 icon at x 256 = (640 − 128) / 2 is centred across the slide. At y 26 its centre is at
    // 90, which is 150 above 240.
    EXPECT_EQ(start->picture()->iconRect(), QRectF(256, 240 - 64 - 150, 128, 128));
    // The buttons 20 in from either side, equally wide, in the lower part of the slide.
    const auto& buttons = start->buttons();
    const QRect first(buttons.front()->mapTo(start, QPoint(0, 0)), buttons.front()->size());
    const QRect last(buttons.back()->mapTo(start, QPoint(0, 0)), buttons.back()->size());
    EXPECT_EQ(first.left(), 20);
    // QRect::right() is left + width − 1, so 619 leaves exactly 20 pixels to the slide's edge.
    EXPECT_EQ(last.right(), 640 - 20 - 1);
    for (auto* button : buttons)
        EXPECT_NEAR(button->width(), first.width(), 1);
    // The row's centre sits about 200 below the slide's centre, at 440, and its bottom stays
    // within the slide's 480.
    EXPECT_NEAR(first.center().y(), 240 + 200, 1);
    EXPECT_LE(first.bottom(), 480);
}

TEST(StartSlide, TheToolTitlesAreBlack)
{
    test::SharedSettings theme;
    test::TourViews tour;
    // Dark mode is switched on after the views are built, and a run-loop pass lets them restyle,
    // so the test sees whether the label colour survives a theme change.
    Theme::shared().setMode(InterfaceMode::dark);
    test::runOnePass();
    auto* label = startSlide(tour)->buttons()[1]->findChild<QLabel*>();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}
