// The tools opened together, as the server shows them: the palette, the Lens and the Frame with
// their panels and the Guide's panel each stand clear of the others.
#include "app/AppDelegateTesting.h"
#include "app/ToolBox.h"
#include "common/FloatingWindow.h"
#include "common/PreferencesStore.h"
#include "platform/Published.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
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
        ASSERT_TRUE(test::runUntil([this] { return toolBox->paletteWindow() && test::exposed(*toolBox->paletteWindow()); }));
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
                EXPECT_FALSE(shown[i].onServer.intersects(shown[j].onServer)) << shown[i].window << " over " << shown[j].window;
            }
        }
    }
}

TEST_F(WindowPlacesX11, AloneEachWindowOpensAtItsDefaultPlaceAndTheWindowManagerLeavesItThere)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Within a pixel: a centred window of odd size lies half a pixel off.
    const auto near = [](QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; };
    const auto staysAt = [&](QWidget& window, const std::function<bool(const QRect&)>& expected) {
        if (!test::exposed(window))
            return false;
        test::syncWithServer();
        test::runOnePass();
        return test::runUntil([&] { return expected(test::onServer(window)); }, 2000) && (test::syncWithServer(), true)
            && expected(test::onServer(window));
    };
    const auto centred = [&](const QRect& r) { return near(r.center(), screen.center()); };

    QWidget* palette = toolBox->paletteWindow();
    EXPECT_TRUE(staysAt(*palette, centred))
        << "palette at " << test::onServer(*palette).x() << "," << test::onServer(*palette).y();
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
        EXPECT_TRUE(staysAt(*each.window(), centred))
            << each.name << " at " << test::onServer(*each.window()).x() << "," << test::onServer(*each.window()).y();
        each.flag = false;
        ASSERT_TRUE(test::runUntil([&] { return !each.window(); })) << each.name;
    }

    // A new Lens and a new Frame: 100 points in from the left and from the bottom of the screen.
    for (const auto type : {ToolType::lens, ToolType::frame}) {
        toolBox->store.openTool(type);
        ASSERT_TRUE(test::runUntil([&] { return !toolBox->instances().at(type).empty(); }));
        QWidget& window = *toolBox->instances().at(type).front()->windows().front();
        const auto atDefault = [&](const QRect& r) {
            return r.topLeft() == QPoint(screen.left() + 100, screen.bottom() + 1 - 100 - r.height());
        };
        EXPECT_TRUE(staysAt(window, atDefault)) << window.windowTitle().toStdString() << " at "
                                                << test::onServer(window).x() << "," << test::onServer(window).y();
        toolBox->store.closeTool(type);
        ASSERT_TRUE(test::runUntil([&] { return toolBox->instances().at(type).empty(); }));
    }
}
