// The tour on a real X server, as a user meets it: a first launch opens it, the right arrow and a
// flick of horizontal scrolling move on, Escape closes it, and the next launch leaves it closed.
#include "preferences/TourWindow.h"

#include <QScreen>

#include "app/AppDelegate.h"
#include "app/ToolBox.h"
#include "keyboard/HotKeys.h"
#include "platform/x11/X11WindowHints.h"
#include "preferences/SlideView.h"
#include "preferences/TourContainerView.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeHotKeyService.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace solvandra;

namespace {

class TourWindowX11 : public ::testing::Test {
protected:
    void SetUp() override { QProcess::execute("setxkbmap", {"us"}); }
    void TearDown() override { quit(); }

    // Starts the application on the settings file as it is.
    void launch()
    {
        toolBox = std::make_unique<ToolBox>();
        delegate = std::make_unique<AppDelegate>(*toolBox);
        delegate->screenCapturePermission = [] { return true; };
        delegate->applicationDidFinishLaunching();
    }
    void quit()
    {
        if (delegate)
            delegate->applicationWillTerminate();
        delegate.reset();
        toolBox.reset();
        HotKeys::removeAll();
        test::runOnePass();
    }

    TourWindow* tour() const { return dynamic_cast<TourWindow*>(toolBox->tourWindow()); }
    static bool isKey(QWidget* window)
    {
        return x11::inputFocusWindow() == window->winId() && QApplication::activeWindow() == window;
    }
    // A point of the slides that none of the application's other windows covers (the Lens and
    // its panels stand above the tour, and where depends on the screen's size), in global
    // coordinates.
    QPoint uncoveredPointOfTheSlides() const
    {
        SlideView* slides = tour()->view()->slideView();
        const QRect area(slides->mapToGlobal(QPoint(0, 0)), slides->size());
        for (int y = area.top() + 20; y < area.bottom() - 20; y += 20) {
            for (int x = area.left() + 20; x < area.right() - 20; x += 20) {
                const QPoint point(x, y);
                const auto topLevels = QApplication::topLevelWidgets();
                if (std::none_of(topLevels.begin(), topLevels.end(), [&](QWidget* other) {
                        return other != tour() && other->isVisible() && other->frameGeometry().contains(point);
                    }))
                    return point;
            }
        }
        ADD_FAILURE() << "every point of the slides is covered";
        return area.center();
    }

    // Waits until the slides rest on a slide; answers which.
    int restingSlide()
    {
        SlideView* slides = tour()->view()->slideView();
        test::runUntil([&] { return !slides->isSliding(); }, 3000);
        return -slides->strip()->x() / SlideView::slideWidth;
    }

    test::ScopedSettings settings; // empty: the first launch
    test::FakeAlert alert;
    test::FakeHotKeyService hotKeys;
    test::XTestInput input;
    std::unique_ptr<ToolBox> toolBox;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(TourWindowX11, OpensAtTheFirstLaunchMovesWithTheArrowClosesWithEscapeAndStaysClosedAfterwards)
{
    launch();
    // The first launch shows the palette, the Lens and, last, the tour, which takes the keyboard.
    ASSERT_TRUE(test::runUntil([this] { return tour() && test::exposed(*tour()); }));
    ASSERT_TRUE(test::runUntil([this] { return !toolBox->instances().at(ToolType::lens).empty(); }));
    const auto lensWindows = toolBox->instances().at(ToolType::lens).front()->windows();
    for (const auto& each : lensWindows)
        ASSERT_TRUE(test::exposed(*each)) << each->windowTitle().toStdString();
    TourWindow& window = *tour();
    ASSERT_TRUE(test::runUntil([&] { return isKey(&window); })) << "focus on " << x11::inputFocusWindow();
    test::syncWithServer();
    EXPECT_TRUE(isKey(&window)) << "focus on " << x11::inputFocusWindow();
    EXPECT_TRUE(window.store().isActive.get());
    EXPECT_EQ(window.store().tab.get(), TourTab::welcome); // this version was seen before: "2.1" by default
    EXPECT_EQ(window.store().index.get(), 0);

    // Beside the palette and the Lens with its panels, not over them; the windows already shown
    // stay. The palette is centred: where the screen leaves no room beside it for the tour (1280
    // x 800 does not), the tour covers as little of it as it can, never all of it.
    QWidget* palette = toolBox->paletteWindow();
    ASSERT_TRUE(palette && test::exposed(*palette));
    const QRect tourOnServer = test::onServer(window);
    const QRect paletteOnServer = test::onServer(*palette);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const bool room = (screen.width() - paletteOnServer.width()) / 2 - 8 >= tourOnServer.width()
        || (screen.height() - paletteOnServer.height()) / 2 - 8 >= tourOnServer.height();
    EXPECT_LE(std::abs(paletteOnServer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(paletteOnServer.center().y() - screen.center().y()), 1);
    if (room)
        EXPECT_FALSE(tourOnServer.intersects(paletteOnServer));
    else
        EXPECT_FALSE(tourOnServer.contains(paletteOnServer));
    for (const auto& each : lensWindows) {
        if (each->isVisible()) {
            EXPECT_FALSE(tourOnServer.intersects(test::onServer(*each))) << each->windowTitle().toStdString();
        }
    }

    input.tap({}, "RGHT");
    ASSERT_TRUE(test::runUntil([&] { return window.store().index.get() == 1; }));
    EXPECT_EQ(restingSlide(), 1);

    // The vertical wheel over the slides moves nothing: the left arrow after it finds slide 1.
    input.moveTo(uncoveredPointOfTheSlides());
    input.press(5);
    input.release(5);
    input.tap({}, "LEFT");
    ASSERT_TRUE(test::runUntil([&] { return window.store().index.get() != 1; }));
    EXPECT_EQ(window.store().index.get(), 0);

    // Three quick clicks of a tilting wheel to the right: one swipe, so the right arrow after
    // them goes on from slide 1.
    for (int i = 0; i < 3; ++i) {
        input.press(7);
        input.release(7);
    }
    ASSERT_TRUE(test::runUntil([&] { return window.store().index.get() == 1; }));
    input.tap({}, "RGHT");
    ASSERT_TRUE(test::runUntil([&] { return window.store().index.get() != 1; }));
    EXPECT_EQ(window.store().index.get(), 2);
    EXPECT_EQ(restingSlide(), 2);

    // Escape closes the tour first; the Lens stays.
    input.tap({}, "ESC");
    ASSERT_TRUE(test::runUntil([this] { return toolBox->tourWindow() == nullptr; }));
    EXPECT_FALSE(toolBox->store.isTourOpen.get());
    EXPECT_EQ(toolBox->instances().at(ToolType::lens).size(), 1u);

    quit();
    EXPECT_FALSE(ToolBoxStore::Keys::showWelcome().read());
    launch();
    // The palette comes back and the Lens opens again, the last of the start-up work: no tour.
    ASSERT_TRUE(test::runUntil([this] { return !toolBox->instances().at(ToolType::lens).empty(); }));
    test::runOnePass();
    EXPECT_EQ(toolBox->tourWindow(), nullptr);
    EXPECT_FALSE(toolBox->store.isTourOpen.get());
}
