// Where the application's windows open: each at its own default place while that is free, and
// beside the others, never on top of them, when it is not.
#include "app/AppDelegateTesting.h"
#include "app/ToolBox.h"
#include "common/FloatingWindow.h"
#include "common/WindowPlacement.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace solvandra;

namespace {

// The screen of the users who met the fault: 1280 x 800, over the offscreen one (800 x 600 with
// the same top left corner).
const Rect screen{0, -200, 1280, 800};

struct Footprint {
    std::string name;
    std::vector<Rect> rects;
};

// The bring-to-front preference off: the windows open without activating the application.
class WindowPlaces : public test::ToolBoxFixture {
protected:
    WindowPlaces() : ToolBoxFixture(false) {}

    void open(ToolType type)
    {
        const auto before = toolBox->instances().at(type).size();
        toolBox->store.openTool(type);
        ASSERT_TRUE(test::runUntil([&] { return toolBox->instances().at(type).size() == before + 1; }));
    }

    static std::vector<Rect> footprintOf(const QWidget* window)
    {
        const auto* floating = dynamic_cast<const FloatingWindow*>(window);
        std::vector<Rect> rects{floating->frame()};
        for (const FloatingWindow* child : floating->childWindows()) {
            if (child->isVisible())
                rects.push_back(child->frame());
        }
        return rects;
    }

    // Every pair apart and every window whole on the screen.
    static void expectApartOnScreen(const std::vector<Footprint>& windows)
    {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            for (const Rect& r : windows[i].rects) {
                EXPECT_TRUE(r.minX() >= screen.minX() && r.maxX() <= screen.maxX() && r.minY() >= screen.minY()
                            && r.maxY() <= screen.maxY())
                    << windows[i].name << " leaves the screen";
            }
            for (std::size_t j = i + 1; j < windows.size(); ++j)
                EXPECT_FALSE(WindowPlacement::overlaps(windows[i].rects, windows[j].rects))
                    << windows[i].name << " covers " << windows[j].name;
        }
    }

    Footprint tool(ToolType type, const std::string& name) const
    {
        return {name, footprintOf(toolBox->instances().at(type).front()->windows().front().get())};
    }

    test::FakeScreens screens{{test::FakeScreens::screen(screen)}};
};

} // namespace

TEST_F(WindowPlaces, TheLensFrameAndGuidePanelOpenBesideThePaletteAndEachOther)
{
    auto& box = start();
    box.store.isPaletteOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return box.paletteWindow() && box.paletteWindow()->isVisible(); }));
    // Alone, the Lens keeps its own place: 100, 100 from the screen's corner.
    open(ToolType::lens);
    EXPECT_EQ(box.instances().at(ToolType::lens).front()->windows().front()->frame().origin, (Point{100, -100}));
    open(ToolType::frame);
    open(ToolType::guide);
    QWidget* panel = box.instances().at(ToolType::guide).front()->windows().back().get();
    ASSERT_TRUE(panel->isVisible());

    expectApartOnScreen({{"palette", footprintOf(box.paletteWindow())},
                         tool(ToolType::lens, "Lens"),
                         tool(ToolType::frame, "Frame"),
                         {"Guide panel", footprintOf(panel)}});

    // The second Lens opens beside the first, its panels and all.
    open(ToolType::lens);
    const auto& lenses = box.instances().at(ToolType::lens);
    EXPECT_FALSE(WindowPlacement::overlaps(footprintOf(lenses[0]->windows().front().get()),
                                           footprintOf(lenses[1]->windows().front().get())));
}

TEST_F(WindowPlaces, TheTourPreferencesAndShortcutViewerOpenBesideThePalette)
{
    auto& box = start();
    box.store.isPaletteOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return box.paletteWindow() && box.paletteWindow()->isVisible(); }));
    struct Window {
        std::string name;
        Published<bool>& flag;
        std::function<QWidget*()> window;
    };
    const std::vector<Window> windows{
        {"tour", box.store.isTourOpen, [&] { return box.tourWindow(); }},
        {"preferences", box.store.isPreferencesOpen, [&] { return box.preferencesWindow(); }},
        {"shortcut viewer", box.store.isShortcutViewerOpen, [&] { return box.shortcutsWindow(); }},
    };
    for (const Window& each : windows) {
        const auto& window = each.window;
        each.flag = true;
        ASSERT_TRUE(test::runUntil([&] { return window() && window()->isVisible(); })) << each.name;
        expectApartOnScreen({{"palette", footprintOf(box.paletteWindow())}, {each.name, footprintOf(window())}});
        each.flag = false;
        ASSERT_TRUE(test::runUntil([&] { return !window(); })) << each.name;
    }
}

TEST_F(WindowPlaces, AtTheFirstLaunchThePaletteTheLensAndTheTourOpenApart)
{
    // Nothing stored: the palette, the tour and one Lens open.
    ToolBoxStore::Keys::openTools().writeDefault();
    ToolBoxStore::Keys::open().writeDefault();
    ToolBoxStore::Keys::showWelcome().writeDefault();
    auto& box = start();
    ASSERT_TRUE(test::runUntil([&] {
        return box.paletteWindow() && box.tourWindow() && !box.instances().at(ToolType::lens).empty();
    }));
    expectApartOnScreen({{"palette", footprintOf(box.paletteWindow())},
                         {"tour", footprintOf(box.tourWindow())},
                         tool(ToolType::lens, "Lens")});
}

TEST_F(WindowPlaces, ANewWindowCountsAtThePlaceItWasGivenUntilTheWindowSystemShowsItThere)
{
    auto& box = start();
    box.store.isPaletteOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return box.paletteWindow() && box.paletteWindow()->isVisible(); }));
    auto* palette = dynamic_cast<FloatingWindow*>(box.paletteWindow());
    const Rect given = palette->frame();
    // A window manager taking the palette over reports it in the corner of the screen, where it
    // builds the frame, before it shows it at its place.
    palette->move(0, 0);

    // The Guide's panel is centred as the palette is.
    open(ToolType::guide);
    QWidget* panel = box.instances().at(ToolType::guide).front()->windows().back().get();
    EXPECT_FALSE(WindowPlacement::overlaps(footprintOf(panel), {given}));
    EXPECT_EQ(palette->pos(), QPoint(0, 0)); // not moved: the panel found a place of its own
}
