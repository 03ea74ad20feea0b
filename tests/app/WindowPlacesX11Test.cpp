// The tools opened together, as the server shows them: the palette, the Lens and the Frame with
// their panels and the Guide's panel each stand clear of the others.
#include "app/AppDelegateTesting.h"
#include "app/ToolBox.h"
#include "common/FloatingWindow.h"
#include "common/PreferencesStore.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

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
