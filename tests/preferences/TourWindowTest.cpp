#include "preferences/TourWindow.h"

#include "common/DeleteButton.h"
#include "common/HostingView.h"
#include "common/WindowContentContainer.h"
#include "preferences/TabItem.h"
#include "preferences/TitleToolbar.h"
#include "preferences/TourContainerView.h"
#include "preferences/TourTesting.h"
#include "preferences/TouchBarNavigatorView.h"
#include "common/ButtonContainer.h"
#include "common/KeyboardNavigation.h"
#include "preferences/NavigatorView.h"
#include "preferences/SlideView.h"
#include "preferences/StartSlide.h"
#include "preferences/ToolNavigationButton.h"
#include "support/FakeClock.h"
#include "support/Focus.h"
#include "support/KeyboardTesting.h"
#include "support/TouchBarTesting.h"
#include "support/ViewTesting.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>

using namespace solvandra;

namespace {

using TourWindowTest = test::TourTest;

// A key pressed on the focused tour window, as the window system delivers it; answers whether
// anything took it.
bool press(TourWindow& window, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window.contentView(), &event);
    return event.isAccepted();
}

// One wheel event that no view over the slides took, as it reaches the window's content view.
// (How Qt passes it up from the view under the pointer is seen on a real server.)
void scroll(TourWindow& window, QPoint angleDelta)
{
    const QPointF at(320, 200);
    QWheelEvent event(at, window.contentView()->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.contentView(), &event);
}

} // namespace

TEST_F(TourWindowTest, ALaunchAfterAnUpdateOpensTheReleaseNotesAndTheSameVersionTheSlides)
{
    struct Case {
        QString previous;
        QString running;
        bool opensAtLaunch;
        TourTab tab;
    };
    const Case cases[] = {
        {"2.1", "2.2", true, TourTab::whatsNew},
        {"2.2", "2.2", false, TourTab::welcome},
        {"2.2.0", "2.2", true, TourTab::whatsNew}, // exact text, not a version comparison
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous.toStdString() + " -> " + c.running.toStdString());
        test::ScopedBundleInfo running({{"CFBundleName", "Solvandra"}, {"CFBundleShortVersionString", c.running}});
        launch(c.previous);
        EXPECT_EQ(window() != nullptr, c.opensAtLaunch);
        TourWindow& tour = c.opensAtLaunch ? *window() : open();
        EXPECT_EQ(tour.store().tab.get(), c.tab);
        EXPECT_EQ(tour.view()->shownTab(), c.tab);
        EXPECT_EQ(tour.store().index.get(), 0);
        EXPECT_TRUE(tour.isVisible());
        TearDown();
    }
}

TEST_F(TourWindowTest, TheWindowIsCentredMovableAsLargeAsItsContentAndFollowsTheTab)
{
    launch();
    TourWindow& tour = open();
    EXPECT_EQ(tour.windowTitle(), "Welcome Tour");
    EXPECT_TRUE(tour.hasShadow());
    EXPECT_TRUE(tour.isMovableByWindowBackground());
    EXPECT_FALSE(tour.styleMask() & WindowStyleMask::resizable);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE((tour.geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(tour.width(), 640);
    const int slidesHeight = tour.height();
    EXPECT_GT(slidesHeight, 480);
    tour.store().tab = TourTab::whatsNew;
    test::runUntil([&] { return tour.height() != slidesHeight; }, 1000);
    // The notes take 640 x 480 under the same title row, without the navigator.
    EXPECT_EQ(tour.width(), 640);
    EXPECT_LT(tour.height(), slidesHeight);
    EXPECT_EQ(tour.minimumSize(), tour.maximumSize()); // never resized by the user
}

TEST_F(TourWindowTest, OnTheSlidesTheArrowsMoveAndEveryKeyIsSwallowed)
{
    launch();
    TourWindow& tour = open();
    ASSERT_TRUE(test::focus(&tour));
    auto& index = tour.store().index;
    EXPECT_TRUE(press(tour, Qt::Key_Right));
    EXPECT_EQ(index.get(), 1);
    EXPECT_TRUE(press(tour, Qt::Key_Right));
    EXPECT_EQ(index.get(), 2);
    EXPECT_TRUE(press(tour, Qt::Key_Left));
    EXPECT_EQ(index.get(), 1);
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_A, Qt::Key_PageDown}) {
        EXPECT_TRUE(press(tour, key)) << key;
        EXPECT_EQ(index.get(), 1) << key;
    }
    EXPECT_TRUE(tour.isVisible());
}

TEST_F(TourWindowTest, OnWhatsNewKeysSwipesAndScrollsAreSwallowedWithoutMoving)
{
    launch("2.0");
    TourWindow& tour = *window();
    ASSERT_EQ(tour.store().tab.get(), TourTab::whatsNew);
    ASSERT_TRUE(test::focus(&tour));
    tour.store().index = 4;
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_A, Qt::Key_Down}) {
        EXPECT_TRUE(press(tour, key)) << key;
        EXPECT_EQ(tour.store().index.get(), 4) << key;
    }
    tour.onSwipe(1, 0);
    tour.onSwipe(-1, 0);
    EXPECT_EQ(tour.store().index.get(), 4);
    // Back on the slides the same keys move again, from where they were.
    tour.store().tab = TourTab::welcome;
    press(tour, Qt::Key_Right);
    EXPECT_EQ(tour.store().index.get(), 5);
}

TEST_F(TourWindowTest, ASwipeGoesBackOnlyForANegativeHorizontalDelta)
{
    launch();
    TourWindow& tour = open();
    const std::vector<std::tuple<double, double, int>> swipes{
        {1, 0, 1}, {0, 0, 2}, {0, 1, 3}, {0, -1, 4}, {-1, 0, 3}, {-0.5, 1, 2},
    };
    for (const auto& [dx, dy, expected] : swipes) {
        tour.onSwipe(dx, dy);
        EXPECT_EQ(tour.store().index.get(), expected) << dx << ", " << dy;
    }
    // The platform's swipe gesture on the content reaches the same handler.
    EXPECT_TRUE(tour.contentView()->swipe(1, 0));
    EXPECT_EQ(tour.store().index.get(), 3);
}

TEST_F(TourWindowTest, OneBurstOfHorizontalScrollingIsOneSwipeAndTheWheelNever)
{
    test::FakeClock clock;
    launch();
    TourWindow& tour = open();
    auto& index = tour.store().index;
    // Scrolling right (negative x, three events of one flick) shows the next slide once.
    for (int i = 0; i < 3; ++i) {
        scroll(tour, {-120, 0});
        clock.advance(0.05);
    }
    EXPECT_EQ(index.get(), 1);
    // The burst lasts while the events keep coming, however long that is.
    for (int i = 0; i < 10; ++i) {
        clock.advance(0.2);
        scroll(tour, {-40, 8});
    }
    EXPECT_EQ(index.get(), 1);
    // After a pause, a new burst: scrolling left goes back.
    clock.advance(ImmediatelyRespondingHostingView::scrollBurstGap + 0.01);
    scroll(tour, {120, 0});
    EXPECT_EQ(index.get(), 0);
    clock.advance(1);
    scroll(tour, {-120, 0});
    EXPECT_EQ(index.get(), 1);
    // Mostly vertical scrolling never moves the slides, and does not stretch a burst.
    for (const QPoint wheel : {QPoint(0, -120), QPoint(0, 120), QPoint(30, -120), QPoint(-60, 60)}) {
        clock.advance(1);
        scroll(tour, wheel);
        EXPECT_EQ(index.get(), 1) << wheel.x() << ", " << wheel.y();
    }
}

TEST_F(TourWindowTest, TheCloseDotEscapeAndAnyCloseClearTheFlagAndANewOpeningStartsAtTheFirstSlide)
{
    launch();
    const std::vector<std::pair<const char*, std::function<void(TourWindow&)>>> closers{
        {"close dot",
         [](TourWindow& tour) {
             test::click(tour.view()->container()->closeButton(), {7, 7});
         }},
        {"Escape",
         [](TourWindow& tour) {
             ASSERT_TRUE(test::focus(&tour));
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(tour.windowHandle(), &escape);
         }},
        {"closed", [](TourWindow& tour) { tour.close(); }},
    };
    for (const auto& [name, closeWindow] : closers) {
        SCOPED_TRACE(name);
        TourWindow& tour = open();
        EXPECT_EQ(tour.store().index.get(), 0);
        tour.store().next();
        closeWindow(tour);
        EXPECT_FALSE(toolBox->store.isTourOpen.get());
        test::runOnePass();
        EXPECT_EQ(window(), nullptr);
    }
}

TEST_F(TourWindowTest, OpeningItWhileOpenBringsItForwardOnTheSameSlideAndTab)
{
    launch();
    TourWindow& tour = open();
    tour.store().select(6);
    tour.store().tab = TourTab::whatsNew;
    EXPECT_EQ(&open(), &tour);
    EXPECT_EQ(tour.store().index.get(), 6);
    EXPECT_EQ(tour.store().tab.get(), TourTab::whatsNew);
}

TEST_F(TourWindowTest, TheStoreKnowsWhenTheWindowIsKeyAndTheSelectedTabShowsIt)
{
    launch();
    TourWindow& tour = open();
    QWidget other;
    other.show();
    ASSERT_TRUE(test::focus(&tour));
    EXPECT_TRUE(tour.store().isActive.get());
    const auto& colors = Theme::shared().color().get();
    EXPECT_EQ(tour.view()->titleToolbar()->welcomeTab()->fillColor(), colors.primary);
    ASSERT_TRUE(test::focus(&other));
    EXPECT_FALSE(tour.store().isActive.get());
    EXPECT_EQ(tour.view()->titleToolbar()->welcomeTab()->fillColor(), colors.secondaryControl);
    EXPECT_EQ(tour.view()->titleToolbar()->whatsNewTab()->fillColor(), QColor(Qt::transparent));
}

TEST_F(TourWindowTest, TheTouchBarOffersTheNavigatorOnlyOnTheSlides)
{
    launch();
    TourWindow& tour = open();
    test::expectItemsOnlyFor(tour, {"tour.move"});
    auto bar = tour.touchBar();
    EXPECT_EQ(bar->defaultItemIdentifiers, std::vector<QString>{"tour.move"});
    EXPECT_EQ(bar->principalItemIdentifier, "tour.move");
    EXPECT_NE(test::itemView<TouchBarNavigatorView>(tour, "tour.move"), nullptr);

    // The release notes: a new bar, and no navigator on it.
    tour.store().tab = TourTab::whatsNew;
    ASSERT_TRUE(test::runUntil([&] { return tour.touchBar() != bar; }));
    EXPECT_EQ(tour.touchBar()->item("tour.move"), nullptr);

    // Back on the slides: a new navigator, on the slide shown in the window.
    tour.store().next();
    tour.store().tab = TourTab::welcome;
    ASSERT_TRUE(test::runUntil([&] { return tour.touchBar()->item("tour.move") != nullptr; }));
    auto* navigator = test::itemView<TouchBarNavigatorView>(tour, "tour.move");
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->dotColor(1), Theme::shared().color().get().primary);
}

TEST_F(TourWindowTest, TheKeyboardAloneGoesThroughTheSlidesAndToTheReleaseNotes)
{
    launch();
    TourWindow& tour = open();
    ASSERT_TRUE(test::focus(&tour));
    TourContainerView* view = tour.view();
    NavigatorView* navigator = view->navigatorView();
    auto* start = dynamic_cast<StartSlide*>(view->slideView()->slideView(TourSlide::start));
    ASSERT_TRUE(start);

    // On the first slide: the close dot, the tabs at the tour, the six tools of the slide, the
    // page dots (one stop), and Next (Back does nothing there and is no stop).
    std::vector<QWidget*> stops{view->container()->closeButton(), view->titleToolbar()->welcomeTab()};
    for (ToolNavigationButton* tool : start->buttons())
        stops.push_back(tool->container());
    stops.push_back(navigator->dots().front());
    stops.push_back(navigator->nextButton());
    EXPECT_EQ(KeyboardNavigation::tabStops(&tour), stops);

    // Shift+Tab from nothing lands on Next; Return moves on, and again.
    test::pressKey(&tour, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(test::focused(&tour), navigator->nextButton());
    test::pressKey(&tour, Qt::Key_Return);
    test::pressKey(&tour, Qt::Key_Space);
    EXPECT_EQ(tour.store().index.get(), 2);
    ASSERT_TRUE(test::runUntil([&] { return !view->slideView()->isSliding(); }));
    // The first slide's tools are out of sight now, and Back is a stop.
    const auto now = KeyboardNavigation::tabStops(&tour);
    EXPECT_EQ(std::count(now.begin(), now.end(), start->buttons().front()->container()), 0);
    EXPECT_EQ(std::count(now.begin(), now.end(), navigator->backButton()), 1);

    // A tool of the first slide from the keyboard: back to it, Tab to the Ruler, Space.
    tour.store().select(0);
    ASSERT_TRUE(test::runUntil([&] { return !view->slideView()->isSliding(); }));
    while (test::focused(&tour) != start->buttons().front()->container())
        test::pressKey(&tour, Qt::Key_Tab);
    test::pressKey(&tour, Qt::Key_Right); // the tools are a row: the arrows go along it
    test::pressKey(&tour, Qt::Key_Space);
    EXPECT_EQ(tour.store().index.get(), start->buttons()[1]->index());

    // The page dots: Tab to them. Left and Right turn the slides there too, and the focus goes to
    // the dot of the slide shown; Up and Down go from dot to dot, and Return shows that slide.
    while (test::focused(&tour) != navigator->dots().front())
        test::pressKey(&tour, Qt::Key_Tab);
    const int from = tour.store().index.get();
    test::pressKeys(&tour, {Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(tour.store().index.get(), from + 2);
    EXPECT_EQ(test::focused(&tour), navigator->dots()[static_cast<std::size_t>(from + 2)]);
    test::pressKey(&tour, Qt::Key_Left);
    EXPECT_EQ(tour.store().index.get(), from + 1);
    EXPECT_EQ(test::focused(&tour), navigator->dots()[static_cast<std::size_t>(from + 1)]);
    test::pressKeys(&tour, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(tour.store().index.get(), from + 3);

    // The tabs: Tab to them, the arrow to What's New, Space shows it.
    while (test::focused(&tour) != view->titleToolbar()->welcomeTab())
        test::pressKey(&tour, Qt::Key_Tab);
    test::pressKey(&tour, Qt::Key_Right);
    EXPECT_EQ(test::focused(&tour), view->titleToolbar()->whatsNewTab());
    test::pressKey(&tour, Qt::Key_Space);
    EXPECT_EQ(tour.store().tab.get(), TourTab::whatsNew);
    // The close dot from the keyboard closes the tour.
    test::pressKey(&tour, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(test::focused(&tour), view->container()->closeButton());
    test::pressKey(&tour, Qt::Key_Return);
    test::runOnePass();
    EXPECT_FALSE(toolBox->store.isTourOpen.get());
}
