// The tools opened together, as the server shows them: the palette, the Lens and the Frame with
// their panels and the Guide's panel each stand clear of the others.
#include "app/AppDelegateTesting.h"
#include "app/ToolBox.h"
#include "common/FloatingWindow.h"
#include "common/PreferencesStore.h"
#include "base/Published.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <functional>
#include <string>
#include <vector>

using namespace solvandra;

namespace {

class WindowPlacesX11 : public test::AppDelegateFixture {
protected:
    void SetUp() override
    {
        test::storeQuietStart(true);
        PreferencesStore::shared().bringToFront = false;
        launch();
        ASSERT_TRUE(
            test::runUntil([this] { return toolBox->paletteWindow() && test::exposed(*toolBox->paletteWindow()); }));
    }

    // Opens a tool and answers its windows once the server shows them.
    SolvandraTool::WindowList open(ToolType type)
    {
        toolBox->store.openTool(type);
        if (!test::runUntil([&] { return !toolBox->instances().at(type).empty(); }))
            return {};
        const auto windows = toolBox->instances().at(type).front()->windows();
        for (const auto& window : windows) {
            if (window->isVisible() && !test::exposed(*window))
                return {};
        }
        return windows;
    }
};

// The top left corner of the window with the frame a window manager put round it, on the server.
QPoint frameCorner(QWidget& window)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto frame = static_cast<xcb_window_t>(test::topLevelOf(window.winId()));
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr), &std::free);
    return geometry ? QPoint(geometry->x, geometry->y) : QPoint(-1, -1);
}

struct Shown {
    std::string tool;
    std::string window;
    QRect onServer;
};

} // namespace

TEST_F(WindowPlacesX11, ThePaletteLensFrameAndGuidePanelStandClearOfEachOther)
{
    const auto lens = open(ToolType::lens);
    const auto frame = open(ToolType::frame);
    const auto guide = open(ToolType::guide);
    ASSERT_FALSE(lens.empty());
    ASSERT_FALSE(frame.empty());
    ASSERT_FALSE(guide.empty());

    std::vector<Shown> shown{{"palette", "palette", test::onServer(*toolBox->paletteWindow())}};
    // The Lens's and the Frame's panels fade in: wait until the server has them where they stay.
    for (const auto& [name, windows] : {std::pair{std::string("Lens"), lens}, std::pair{std::string("Frame"), frame}}) {
        for (const auto& window : windows) {
            ASSERT_TRUE(test::runUntil([&] { return window->isVisible() && window->windowOpacity() == 1.0; }));
            shown.push_back({name, window->windowTitle().toStdString(), test::onServer(*window)});
        }
    }
    // The Guide's panel, not its full-screen guide windows.
    shown.push_back({"Guide", "Guide panel", test::onServer(*guide.back())});

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(screen.contains(shown[i].onServer)) << shown[i].window;
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            // A tool's own panels sit against its window; different tools stand apart.
            if (shown[i].tool != shown[j].tool) {
                EXPECT_FALSE(shown[i].onServer.intersects(shown[j].onServer))
                    << shown[i].window << " over " << shown[j].window;
            }
        }
    }
}

TEST_F(WindowPlacesX11, AloneEachWindowOpensAtItsDefaultPlaceAndTheWindowManagerLeavesItThere)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Where the window is on the server, or the frame of a manager that decorates it (i3 gives
    // floating windows a title bar, and puts its frame where the window asked to be), within a
    // pixel: a centred window of odd size lies half a pixel off.
    const auto at = [](QWidget& window, QPoint asked) {
        const auto near = [asked](QPoint p) {
            return std::abs(p.x() - asked.x()) <= 1 && std::abs(p.y() - asked.y()) <= 1;
        };
        return near(test::onServer(window).topLeft()) || near(frameCorner(window));
    };
    const auto staysAt = [&](QWidget& window, const std::function<QPoint(QSize)>& asked) {
        if (!test::exposed(window))
            return false;
        test::syncWithServer();
        test::runOnePass();
        const bool there = test::runUntil([&] { return at(window, asked(window.size())); }, 2000);
        test::syncWithServer();
        return there && at(window, asked(window.size()));
    };
    const auto where = [](QWidget& window) {
        const QRect r = test::onServer(window);
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " (frame "
            + std::to_string(frameCorner(window).x()) + "," + std::to_string(frameCorner(window).y()) + ")";
    };
    const auto centred = [&](QSize size) {
        return screen.center() + QPoint(1, 1) - QPoint(size.width() / 2, size.height() / 2);
    };

    QWidget* palette = toolBox->paletteWindow();
    EXPECT_TRUE(staysAt(*palette, centred)) << "palette at " << where(*palette);
    toolBox->store.isPaletteOpen = false;
    ASSERT_TRUE(test::runUntil([&] { return !toolBox->paletteWindow(); }));

    struct Centred {
        std::string name;
        Published<bool>& flag;
        std::function<QWidget*()> window;
    };
    const std::vector<Centred> windows{
        {"tour", toolBox->store.isTourOpen, [&] { return toolBox->tourWindow(); }},
        {"preferences", toolBox->store.isPreferencesOpen, [&] { return toolBox->preferencesWindow(); }},
        {"shortcut viewer", toolBox->store.isShortcutViewerOpen, [&] { return toolBox->shortcutsWindow(); }},
    };
    for (const auto& each : windows) {
        each.flag = true;
        ASSERT_TRUE(test::runUntil([&] { return each.window() != nullptr; })) << each.name;
        EXPECT_TRUE(staysAt(*each.window(), centred)) << each.name << " at " << where(*each.window());
        each.flag = false;
        ASSERT_TRUE(test::runUntil([&] { return !each.window(); })) << each.name;
    }

    // A new Lens and a new Frame: 100 points in from the left and from the bottom of the screen.
    for (const auto type : {ToolType::lens, ToolType::frame}) {
        toolBox->store.openTool(type);
        ASSERT_TRUE(test::runUntil([&] { return !toolBox->instances().at(type).empty(); }));
        QWidget& window = *toolBox->instances().at(type).front()->windows().front();
        const auto atDefault = [&](QSize size) {
            return QPoint(screen.left() + 100, screen.bottom() + 1 - 100 - size.height());
        };
        EXPECT_TRUE(staysAt(window, atDefault)) << window.windowTitle().toStdString() << " at " << where(window);
        toolBox->store.closeTool(type);
        ASSERT_TRUE(test::runUntil([&] { return toolBox->instances().at(type).empty(); }));
    }
}
