// The Guide tool on a real X server: its windows over every RandR monitor, the key window,
// monitors unplugged and plugged in while it is open, clicks between the guides reaching the
// windows below, and snapping to an edge drawn on screen.
#include "tools/guide/GuideTool.h"

#include "platform/ScreenCoordinates.h"
#include "platform/ScreenRegistry.h"
#include "platform/WindowCapture.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/TwoMonitors.h"
#include "support/X11Testing.h"
#include "tools/guide/GuideGroupWindow.h"
#include "tools/guide/GuidePanelWindow.h"
#include "tools/guide/GuideTesting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

class GuideToolX11 : public testing::Test {
protected:
    GuideToolX11() { PreferencesStore::shared().bringToFront = false; }
    ~GuideToolX11() override
    {
        if (!tool.windows().empty())
            tool.close();
    }

    // Opens the tool and waits until its windows are on screen.
    void open()
    {
        tool.open();
        for (const auto& window : tool.windows())
            ASSERT_TRUE(test::exposed(*window));
        test::syncWithServer();
    }

    FloatingWindow* windowOf(const std::shared_ptr<GuideGroupStore>& group) const
    {
        return dynamic_cast<FloatingWindow*>(group->window.lock().get());
    }

    bool isKey(const FloatingWindow* window) const
    {
        return test::runUntil([&] { return window && QGuiApplication::focusWindow() == window->windowHandle(); });
    }

    test::ScopedSettings settings;
    test::SharedSettings shared;
    GuideTool tool{QUuid::createUuid()};
};

} // namespace

TEST_F(GuideToolX11, OnTwoMonitorsTheMousesScreenTakesTheKeysFirst)
{
    if (!test::onTwoMonitors())
        return;
    test::XTestInput input;
    input.moveTo(test::rightMonitor.center());
    open();
    const auto& groups = tool.store->groups.get();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->screenId, ScreenRegistry::screenNumber(QString("LEFT")));
    EXPECT_EQ(groups[1]->screenId, ScreenRegistry::screenNumber(QString("RIGHT")));
    ASSERT_EQ(tool.windows().size(), 3u);
    EXPECT_EQ(tool.windows()[0].get(), windowOf(groups[1]));
    EXPECT_EQ(tool.windows()[1].get(), windowOf(groups[0]));
    EXPECT_EQ(tool.windows()[2], tool.panel());
    EXPECT_EQ(ScreenCoordinates::current().toQt(windowOf(groups[1])->frame()).toRect(), test::rightMonitor);
    EXPECT_TRUE(test::rightMonitor.contains(windowOf(groups[1])->geometry()));
    ASSERT_TRUE(isKey(windowOf(groups[1])));
    EXPECT_TRUE(test::runUntil([&] { return groups[1]->isActive.get() && tool.store->isAppActive.get(); }));
    EXPECT_FALSE(groups[0]->isActive.get());
    // The panel stands on the primary screen: its group is the one the panel acts on.
    EXPECT_EQ(tool.store->activeGroup.get(), groups[0]);

    // A key typed into the right screen's window acts on the screen under the mouse.
    input.moveTo({700, 300});
    input.tap({}, "AB04"); // V
    ASSERT_TRUE(test::runUntil([&] { return groups[0]->guides().size() == 1; }));
    EXPECT_EQ(groups[0]->guides()[0]->offset(), 700);
    EXPECT_TRUE(groups[1]->guides().empty());

    // Pressing that guide makes its screen's window the key window (once the server lets the
    // guide's window take clicks there; a slower build redraws, and so reshapes, a little later).
    const auto left = static_cast<xcb_window_t>(windowOf(groups[0])->winId());
    // (The window covers the guide and no more: the point counts from its corner.)
    ASSERT_TRUE(test::runUntil([&] {
        return test::takesClicksAt(input.connection(), left,
                                   QPoint(701, 300) - windowOf(groups[0])->geometry().topLeft());
    }));
    input.click({701, 300});
    ASSERT_TRUE(isKey(windowOf(groups[0])));
    EXPECT_TRUE(test::runUntil([&] { return groups[0]->isActive.get() && !groups[1]->isActive.get(); }));
    EXPECT_TRUE(groups[0]->guides()[0]->isSelected.get());
}

TEST_F(GuideToolX11, UnpluggedMonitorsLeaveTheSaveAndPluggedOnesBringAKeyWindow)
{
    if (!test::onTwoMonitors())
        return;
    open();
    const auto left = tool.store->groups->at(0);
    const auto right = tool.store->groups->at(1);
    test::GuideGroups::append(*left, GuideType::vertical, {100});
    test::GuideGroups::append(*right, GuideType::horizontal, {200});
    QPointer<FloatingWindow> rightWindow = windowOf(right);
    // The panel stands on the monitor about to go.
    tool.panel()->move(test::rightMonitor.center());
    ASSERT_TRUE(test::runUntil([&] { return tool.store->activeGroup.get() == right; }));

    ASSERT_TRUE(test::xrandr({"--delmonitor", "RIGHT"}));
    ASSERT_TRUE(test::runUntil([&] { return tool.store->groups->size() == 1; }));
    EXPECT_EQ(tool.store->groups->front(), left);
    EXPECT_TRUE(!rightWindow || !rightWindow->isVisible());
    ASSERT_EQ(tool.windows().size(), 2u);
    EXPECT_EQ(tool.windows()[1], tool.panel());
    // The panel comes back onto the primary screen, whose group it then acts on.
    EXPECT_TRUE(test::runUntil([&] { return tool.store->activeGroup.get() == left; }));
    EXPECT_TRUE(test::leftMonitor.contains(tool.panel()->geometry()));
    tool.save();
    EXPECT_EQ(test::storedGroups(), nlohmann::json::parse(R"([{"frame": [[0, 0], [1920, 1200]], "showDistances": false,
        "guides": [{"type": "vertical", "offset": 100, "selected": false, "locked": false}]}])"));

    ASSERT_TRUE(test::xrandr({"--setmonitor", "THIRD", "1280/338x1024/270+1920+0", "none"}));
    ASSERT_TRUE(test::runUntil([&] { return tool.store->groups->size() == 2; }));
    const auto third = tool.store->groups->at(1);
    EXPECT_EQ(third->screenId, ScreenRegistry::screenNumber(QString("THIRD")));
    EXPECT_TRUE(third->guides().empty()) << "nothing is restored for a new screen";
    ASSERT_EQ(tool.windows().size(), 3u);
    EXPECT_EQ(tool.windows()[2].get(), windowOf(third));
    ASSERT_TRUE(test::exposed(*windowOf(third)));
    EXPECT_EQ(ScreenCoordinates::current().toQt(windowOf(third)->frame()).toRect(), QRect(1920, 0, 1280, 1024));
    EXPECT_TRUE(QRect(1920, 0, 1280, 1024).contains(windowOf(third)->geometry()));
    EXPECT_TRUE(isKey(windowOf(third)));
    EXPECT_EQ(windowOf(third)->windowTitle(), "Guide") << "window lists name it as they name the others";
    EXPECT_EQ(test::GuideGroups::offsets(*left, GuideType::vertical), std::vector<double>{100});
}

TEST_F(GuideToolX11, BringingTheApplicationToTheFrontLeavesTheFirstWindowKey)
{
    // The panel is made last and maps last: the activation must not hand it the focus.
    PreferencesStore::shared().bringToFront = true;
    open();
    ASSERT_EQ(tool.windows().size(), 2u);
    EXPECT_TRUE(isKey(tool.windows()[0].get()));
    EXPECT_TRUE(tool.store->groups->at(0)->isActive.get());
}

TEST_F(GuideToolX11, AClickBetweenGuidesReachesTheWindowBelow)
{
    test::PaintedWindow below; // an ordinary window of the application, white
    ASSERT_TRUE(test::exposed(below));
    open();
    const auto group = tool.store->groups->at(0);
    test::GuideGroups::append(*group, GuideType::vertical, {300, 600});
    test::GuideGroups::append(*group, GuideType::horizontal, {150});
    ASSERT_TRUE(test::runUntil([&] { return tool.store->isAppActive.get(); }));
    test::syncWithServer();
    test::XTestInput input;

    input.click({450, 500});
    ASSERT_TRUE(test::runUntil([&] { return below.presses == 1; }));
    // On a guide's band the guide takes the press (the later guide where two cross); the
    // selection is the sentinel that the window below got nothing more.
    input.click({303, 500});
    ASSERT_TRUE(test::runUntil([&] { return group->guides()[0]->isSelected.get(); }));
    input.click({900, 147});
    ASSERT_TRUE(test::runUntil([&] { return group->guides()[2]->isSelected.get(); }));
    EXPECT_FALSE(group->guides()[0]->isSelected.get());
    EXPECT_EQ(below.presses, 1);
}

TEST_F(GuideToolX11, DraggingWithShiftSnapsToTheEdgeBelowThePointer)
{
    ASSERT_TRUE(WindowCapture::shared().isAvailable()) << "no Composite/Render on this display";
    // An ordinary window of the application: white, black from x = 500 on.
    test::PaintedWindow below(Qt::white, QRect(QPoint(500, 0), QGuiApplication::primaryScreen()->size()), Qt::black);
    ASSERT_TRUE(test::exposed(below));
    open();
    const auto group = tool.store->groups->at(0);
    group->appendGuide(GuideType::vertical, 300);
    test::syncWithServer();
    test::XTestInput input;

    input.moveTo({302, 200});
    input.press(1);
    input.moveTo({420, 200});
    ASSERT_TRUE(test::runUntil([&] { return group->guides()[0]->offset() == 420; }));
    input.keyDown("LFSH");
    input.moveTo({495, 200});
    // The black area starts 5 points to the right of the pointer: the guide lands on its edge.
    EXPECT_TRUE(test::runUntil([&] { return group->guides()[0]->offset() == 500; }))
        << "at " << group->guides()[0]->offset();
    input.keyUp("LFSH");
    input.moveTo({470, 200});
    EXPECT_TRUE(test::runUntil([&] { return group->guides()[0]->offset() == 470; }));
    input.release(1);
}
