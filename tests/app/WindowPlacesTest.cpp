// Where the application's windows open: each at its own default place on the screen the user works
// on while that is free, beside the others when it is not, and never moving a window already shown.
#include "app/AppDelegateTesting.h"
#include "app/ToolBox.h"
#include "common/FloatingWindow.h"
#include "common/WindowPlacement.h"
#include "platform/ScreenChanges.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace solvandra;

namespace {

// Screens in y-up points with the top left corner of the offscreen one: the 1920 x 1080 screen of
// the users who met the faults, and a second one right of it.
Rect screenAt(double x, double width, double height)
{
    // Converts a screen given by its left edge and size into y-up points whose top is the primary
    // screen's height: with a 1080-high primary, a 1080-high screen gets y 0 and an 800-high one y
    // 280, so every screen's top lines up with the primary's.
    const double top = QGuiApplication::primaryScreen()->geometry().height();
    return {x, top - height, width, height};
}

// One window's name for failure messages, and the frames it shows: its own and each visible
// child's.
struct Footprint {
    std::string name;
    std::vector<Rect> rects;
};

// The bring-to-front preference off: the windows open without activating the application.
class WindowPlaces : public test::ToolBoxFixture {
protected:
    // The pointer starts at 960, 60, the horizontal middle of the left screen near its bottom in
    // y-up points, so placement begins on that screen.
    WindowPlaces() : ToolBoxFixture(false) { pointer.location = {960, 60}; }

    void open(ToolType type)
    {
        // openTool is asynchronous, so the count before is kept and the loop runs until one more
        // instance exists; a failed ASSERT inside this void helper returns only from the helper,
        // not from the test.
        const auto before = toolBox->instances().at(type).size();
        toolBox->store.openTool(type);
        ASSERT_TRUE(test::runUntil([&] { return toolBox->instances().at(type).size() == before + 1; }));
    }

    void close(ToolType type)
    {
        toolBox->store.closeTool(type);
        // Waits for the type's list to empty, so it fits tests that have a single instance of the
        // type open.
        ASSERT_TRUE(test::runUntil([&] { return toolBox->instances().at(type).empty(); }));
    }

    FloatingWindow* toolWindow(ToolType type, std::size_t index = 0) const
    {
        // The first window of an instance is taken as the tool's own window; its panels come later
        // in windows().
        return toolBox->instances().at(type).at(index)->windows().front().get();
    }

    static std::vector<Rect> footprintOf(const QWidget* window)
    {
        // Callers pass FloatingWindows only: the palette, the tools' windows, the panels and the
        // centred windows.
        const auto* floating = dynamic_cast<const FloatingWindow*>(window);
        std::vector<Rect> rects{floating->frame()};
        for (const FloatingWindow* child : floating->childWindows()) {
            // Hidden children are left out, so a panel not shown cannot count as an overlap.
            if (child->isVisible())
                rects.push_back(child->frame());
        }
        return rects;
    }

    // Every pair apart and every window whole on one of the screens.
    static void expectApartOnScreen(const std::vector<Footprint>& windows, const std::vector<Rect>& screens)
    {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            for (const Rect& r : windows[i].rects) {
                // A rect must fit inside one screen by itself, so a window straddling two adjacent
                // screens fails even though every part of it is on some screen.
                const bool whole = std::any_of(screens.begin(), screens.end(), [&](const Rect& s) {
                    return r.minX() >= s.minX() && r.maxX() <= s.maxX() && r.minY() >= s.minY() && r.maxY() <= s.maxY();
                });
                EXPECT_TRUE(whole) << windows[i].name << " leaves the screens";
            }
            // Each pair of windows is compared once, and a window's own rects are never compared
            // with each other.
            for (std::size_t j = i + 1; j < windows.size(); ++j)
                EXPECT_FALSE(WindowPlacement::overlaps(windows[i].rects, windows[j].rects))
                    << windows[i].name << " covers " << windows[j].name;
        }
    }

    Footprint tool(ToolType type, const std::string& name) const { return {name, footprintOf(toolWindow(type))}; }

    // Side by side and the same height: right starts at x 1920, where left ends.
    const Rect left = screenAt(0, 1920, 1080);
    const Rect right = screenAt(1920, 1920, 1080);
    test::FakeScreens screens{{test::FakeScreens::screen(left, 1, 72, "Left")}};
    test::FakePointerSource pointer;
};

// Qt places windows on whole pixels: a centred window may lie half a point off.
void expectCentredOn(const Rect& frame, const Rect& screen, const std::string& name)
{
    // Each axis is checked on its own, so a half-point error on both axes is still allowed.
    EXPECT_LE(std::abs(frame.midX() - screen.midX()), 0.5) << name;
    EXPECT_LE(std::abs(frame.midY() - screen.midY()), 0.5) << name;
}

// Opening and closing go through the published flag; window answers null once the window is gone,
// which the tests wait for.
struct Centred {
    std::string name;
    std::function<Published<bool>&(ToolBox&)> flag;
    std::function<QWidget*(ToolBox&)> window;
};

// All four are expected centred on the pointer's screen when each is opened alone.
const std::vector<Centred> centred{
    {"palette", [](ToolBox& box) -> Published<bool>& { return box.store.isPaletteOpen; },
     [](ToolBox& box) { return box.paletteWindow(); }},
    {"tour", [](ToolBox& box) -> Published<bool>& { return box.store.isTourOpen; },
     [](ToolBox& box) { return box.tourWindow(); }},
    {"preferences", [](ToolBox& box) -> Published<bool>& { return box.store.isPreferencesOpen; },
     [](ToolBox& box) { return box.preferencesWindow(); }},
    {"shortcut viewer", [](ToolBox& box) -> Published<bool>& { return box.store.isShortcutViewerOpen; },
     [](ToolBox& box) { return box.shortcutsWindow(); }},
};

} // namespace

TEST_F(WindowPlaces, AloneEachWindowOpensAtItsDefaultPlaceOnTheScreenOfThePointer)
{
    struct Case {
        std::string name;
        std::vector<ScreenInfo> screens;
        Point pointer;
        Rect main;
    };
    const std::vector<Case> cases{
        {"one screen", {test::FakeScreens::screen(left, 1, 72, "Left")}, {960, 60}, left},
        {"the pointer on the second screen",
         {test::FakeScreens::screen(left, 1, 72, "Left"), test::FakeScreens::screen(right, 1, 72, "Right")},
         {2880, 60},
         right},
    };
    // One box serves both cases; only the screens and the pointer change between them.
    auto& box = start();
    for (const auto& c : cases) {
        screens.set(c.screens);
        pointer.location = c.pointer;
        // Each window is opened, measured and closed, and its disappearance waited for, so the
        // next one opens alone.
        for (const auto& each : centred) {
            each.flag(box) = true;
            ASSERT_TRUE(test::runUntil([&] { return each.window(box) && each.window(box)->isVisible(); })) << each.name;
            expectCentredOn(dynamic_cast<FloatingWindow*>(each.window(box))->frame(), c.main,
                            c.name + ", " + each.name);
            each.flag(box) = false;
            ASSERT_TRUE(test::runUntil([&] { return !each.window(box); })) << each.name;
        }
        // A new Lens and a new Frame: 100 points right of and above the screen's bottom left corner.
        for (const auto type : {ToolType::lens, ToolType::frame}) {
            open(type);
            const Rect frame = toolWindow(type)->frame();
            // In y-up points minY is the bottom edge, so on the right screen the expected origin
            // is 2020, 100.
            EXPECT_EQ(frame.origin, (Point{c.main.minX() + 100, c.main.minY() + 100})) << c.name;
            close(type);
        }
    }
    // 400 x 300 at 100, 100 on 1920 x 1080 is 100, 680 from the top left corner.
    screens.set({test::FakeScreens::screen(left, 1, 72, "Left")});
    open(ToolType::frame);
    EXPECT_EQ(toolWindow(ToolType::frame)->geometry(), QRect(100, 680, 400, 300));
}

TEST_F(WindowPlaces, TheLensFrameAndGuidePanelOpenBesideThePaletteAndEachOtherWhichStayWhereTheyAre)
{
    auto& box = start();
    box.store.isPaletteOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return box.paletteWindow() && box.paletteWindow()->isVisible(); }));
    // A lambda, so each call reads the palette's footprint as it is at that moment.
    const auto palette = [&] { return Footprint{"palette", footprintOf(box.paletteWindow())}; };
    const auto paletteAtFirst = palette().rects;
    open(ToolType::lens);
    const auto lensAtFirst = tool(ToolType::lens, "Lens").rects;
    open(ToolType::frame);
    open(ToolType::guide);
    // The Guide's panel is the last window of its instance and must be visible for the checks
    // below.
    QWidget* panel = box.instances().at(ToolType::guide).front()->windows().back().get();
    ASSERT_TRUE(panel->isVisible());

    // Unchanged footprints show that the later windows were placed around the palette and the
    // first Lens rather than moving them.
    EXPECT_EQ(palette().rects, paletteAtFirst);
    EXPECT_EQ(tool(ToolType::lens, "Lens").rects, lensAtFirst);
    expectApartOnScreen(
        {palette(), tool(ToolType::lens, "Lens"), tool(ToolType::frame, "Frame"), {"Guide panel", footprintOf(panel)}},
        {left});

    // The second Lens opens beside the first, its panels and all; the first stays.
    open(ToolType::lens);
    EXPECT_EQ(tool(ToolType::lens, "Lens").rects, lensAtFirst);
    // The whole footprints of the two Lens instances, panels included, must not meet.
    EXPECT_FALSE(WindowPlacement::overlaps(footprintOf(toolWindow(ToolType::lens, 0)),
                                           footprintOf(toolWindow(ToolType::lens, 1))));
}

TEST_F(WindowPlaces, TheTourPreferencesAndShortcutViewerOpenBesideThePaletteWhichStays)
{
    auto& box = start();
    box.store.isPaletteOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return box.paletteWindow() && box.paletteWindow()->isVisible(); }));
    const auto paletteAtFirst = footprintOf(box.paletteWindow());
    for (const auto& each : centred) {
        // The palette stays open as the fixed window the others must avoid.
        if (each.name == "palette")
            continue;
        each.flag(box) = true;
        ASSERT_TRUE(test::runUntil([&] { return each.window(box) && each.window(box)->isVisible(); })) << each.name;
        EXPECT_EQ(footprintOf(box.paletteWindow()), paletteAtFirst) << each.name;
        // The palette's first footprint is used, which the line above has shown is still current.
        expectApartOnScreen({{"palette", paletteAtFirst}, {each.name, footprintOf(each.window(box))}}, {left});
        each.flag(box) = false;
        ASSERT_TRUE(test::runUntil([&] { return !each.window(box); })) << each.name;
    }
}

TEST_F(WindowPlaces, AtTheNextLaunchTheToolsOpenInTheSamePlaces)
{
    auto& box = start();
    // Opened in the other order than the tools are listed: the Frame takes the default place.
    open(ToolType::frame);
    open(ToolType::lens);
    const auto frameBefore = tool(ToolType::frame, "Frame").rects;
    const auto lensBefore = tool(ToolType::lens, "Lens").rects;
    // Saves the store, then destroys the box and runs one pass of the event loop before the next
    // start.
    box.store.save();
    toolBox.reset();
    test::runOnePass();

    // The new box reopens the saved tools by itself; the test waits for exactly one of each.
    auto& next = start();
    ASSERT_TRUE(test::runUntil([&] {
        return next.instances().at(ToolType::frame).size() == 1 && next.instances().at(ToolType::lens).size() == 1;
    }));
    // The Frame opened first took the default place, so each tool must come back to its own
    // earlier position, not to the default.
    EXPECT_EQ(tool(ToolType::frame, "Frame").rects, frameBefore);
    EXPECT_EQ(tool(ToolType::lens, "Lens").rects, lensBefore);
}

TEST_F(WindowPlaces, WhenTheirScreenGoesTheWindowsComeBackApartOnTheScreenLeft)
{
    struct Case {
        std::string name;
        // What the window manager does with the windows of the screen that went.
        std::function<void(FloatingWindow&)> moved;
    };
    // Two things a window manager may do with the windows of a screen that went: leave them where
    // nothing shows them, or stack them on one point of the remaining screen.
    const std::vector<Case> cases{
        {"left where no screen shows them", [](FloatingWindow&) {}},
        {"moved onto one spot",
         [this](FloatingWindow& window) {
             window.setFrameOrigin({left.minX() + 100, left.minY() + 100});
         }},
    };
    for (const auto& c : cases) {
        // Each case starts from two screens with the pointer at 2880, the middle of the right one,
        // so both tools open there.
        screens.set({test::FakeScreens::screen(left, 1, 72, "Left"), test::FakeScreens::screen(right, 1, 72, "Right")});
        pointer.location = {2880, 60};
        start();
        open(ToolType::lens);
        open(ToolType::frame);
        ASSERT_GE(toolWindow(ToolType::lens)->frame().minX(), right.minX()) << c.name;

        screens.set({test::FakeScreens::screen(left, 1, 72, "Left")});
        // The windows are moved before screensDidChange is called, so placement sees them where
        // the window manager left them.
        c.moved(*toolWindow(ToolType::lens));
        c.moved(*toolWindow(ToolType::frame));
        ScreenChanges::shared().screensDidChange();
        // Both must end left of the left screen's right edge and apart before the full check below
        // runs.
        ASSERT_TRUE(test::runUntil([&] {
            return toolWindow(ToolType::lens)->frame().maxX() <= left.maxX()
                && toolWindow(ToolType::frame)->frame().maxX() <= left.maxX()
                && !WindowPlacement::overlaps(footprintOf(toolWindow(ToolType::lens)),
                                              footprintOf(toolWindow(ToolType::frame)));
        })) << c.name;
        expectApartOnScreen({tool(ToolType::lens, "Lens"), tool(ToolType::frame, "Frame")}, {left});
        // Destroying the box lets the next case start from a fresh launch.
        toolBox.reset();
        test::runOnePass();
    }
}

TEST_F(WindowPlaces, TheRulerOpensClearOfTheLensAndItsPanels)
{
    // On 1280 x 800 the Ruler's first place, 400, 300 from the top left corner, lies over the
    // information panel of a Lens at its own first place.
    screens.set({test::FakeScreens::screen(screenAt(0, 1280, 800), 1, 72, "Left")});
    // This screen spans from the primary's height minus 800 up to the primary's height in y-up
    // points, so this puts the pointer 400 below its top at x 640: the screen's centre.
    pointer.location = {640, QGuiApplication::primaryScreen()->geometry().height() - 400.0};
    start();
    open(ToolType::lens);
    // Qt geometries, y-down, in the same space as the ruler's geometry below.
    std::vector<QRect> lens{toolWindow(ToolType::lens)->geometry()};
    for (const FloatingWindow* panel : toolWindow(ToolType::lens)->childWindows()) {
        if (panel->isVisible())
            lens.push_back(panel->geometry());
    }
    ASSERT_GE(lens.size(), 2u) << "the Lens opens with its information panel";

    open(ToolType::ruler);
    FloatingWindow* ruler = toolWindow(ToolType::ruler);
    ASSERT_TRUE(test::runUntil([&] { return ruler->isVisible(); }));
    // Where the ruler takes clicks is where it is drawn.
    const auto drawn = ruler->clickRegion().deviceRects(1);
    ASSERT_FALSE(drawn.empty());
    for (const QRect& part : drawn) {
        const QRect global = part.translated(ruler->geometry().topLeft());
        // Each clickable part must lie inside the ruler's window and clear of the Lens window and
        // each visible panel.
        EXPECT_TRUE(ruler->geometry().contains(global));
        for (const QRect& window : lens)
            EXPECT_FALSE(global.intersects(window))
                << "the ruler covers a Lens window at " << window.x() << "," << window.y();
    }
}

TEST_F(WindowPlaces, WithoutRoomBesideThePaletteTheTourCoversPartOfItRatherThanMoveIt)
{
    // On 1280 x 800 no place beside the centred palette holds the tour.
    const Rect small = screenAt(0, 1280, 800);
    screens.set({test::FakeScreens::screen(small, 1, 72, "Left")});
    // midY is the vertical centre in the same y-up space, so the pointer sits at the screen's
    // centre.
    pointer.location = {640, small.midY()};
    auto& box = start();
    box.store.isPaletteOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return box.paletteWindow() && box.paletteWindow()->isVisible(); }));
    const auto palette = footprintOf(box.paletteWindow());
    box.store.isTourOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return box.tourWindow() && box.tourWindow()->isVisible(); }));
    // The palette has not moved even though the tour could not fit beside it.
    EXPECT_EQ(footprintOf(box.paletteWindow()), palette);
    const Rect tour = footprintOf(box.tourWindow()).front();
    EXPECT_TRUE(tour.minX() >= small.minX() && tour.maxX() <= small.maxX() && tour.minY() >= small.minY()
                && tour.maxY() <= small.maxY());
    // The tour may overlap the palette, but the shared area must be smaller than the palette, so
    // part of it stays uncovered.
    const Rect covered = tour.intersection(palette.front());
    EXPECT_LT(covered.width() * covered.height(), palette.front().width() * palette.front().height());
}
