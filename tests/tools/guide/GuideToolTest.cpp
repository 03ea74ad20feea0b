/*
 * Tests opening, resetting and closing the guide tool on two fake screens inside the offscreen
 * platform's screen. Opening creates one group and window per screen in the tool store, restores
 * saved guides, and adds the panel as the last window. The pointer's screen decides which group
 * window comes first and takes focus. The tests also check that a screen change while the tool is
 * open moves a window, and that a closed tool keeps its group list when screens change.
 */
#include "tools/guide/GuideTool.h"

#include "common/Notifier.h"
#include "platform/ScreenChanges.h"
#include "platform/ScreenRegistry.h"
#include "support/FakeAppActivation.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/guide/GuideGroupWindow.h"
#include "tools/guide/GuidePanelWindow.h"
#include "tools/guide/GuideTesting.h"

#include <QGuiApplication>
#include <QUuid>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Two screens within the offscreen platform's own 800 x 600 screen, named for this test file.
class GuideToolOffscreen : public testing::Test {
protected:
    GuideToolOffscreen() { PreferencesStore::shared().bringToFront = false; }
    // Closing here runs while the fake screens and scoped settings still exist, since members are
    // destroyed only after this body.
    ~GuideToolOffscreen() override
    {
        if (!tool.windows().empty())
            tool.close();
    }

    FloatingWindow* windowOf(const std::shared_ptr<GuideGroupStore>& group) const
    {
        // Groups hold their window weakly; this gives null when the window is gone or is not a
        // FloatingWindow.
        return dynamic_cast<FloatingWindow*>(group->window.lock().get());
    }

    test::ScopedSettings settings;
    test::SharedSettings shared;
    test::FakeAppActivation activation;
    // A spans x 0 to 500; B spans x 500 to 800 and starts at y 100, 500 high, so its window frame
    // is easy to check.
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 500, 600), 1, 72, "GuideToolA"),
                               test::FakeScreens::screen(Rect(500, 100, 300, 500), 1, 72, "GuideToolB")}};
    test::FakePointerSource pointer;
    GuideTool tool{QUuid::createUuid()};
};

} // namespace

TEST_F(GuideToolOffscreen, TheMousesScreenComesFirstAndThePanelLast)
{
    // x 600 lies on screen B.
    pointer.location = {600, 300};
    tool.open();
    const auto& groups = tool.store->groups.get();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->screenId, ScreenRegistry::screenNumber(QString("GuideToolA")));
    EXPECT_EQ(groups[1]->screenId, ScreenRegistry::screenNumber(QString("GuideToolB")));
    ASSERT_EQ(tool.windows().size(), 3u);
    // Groups keep the screen order, but the window list puts B's window, under the pointer, first
    // and A's second.
    EXPECT_EQ(tool.windows()[0].get(), windowOf(groups[1]));
    EXPECT_EQ(tool.windows()[1].get(), windowOf(groups[0]));
    EXPECT_EQ(tool.windows()[2], tool.panel());
    EXPECT_EQ(tool.store->panelWindow.lock(), tool.panel());
    EXPECT_EQ(windowOf(groups[1])->frame(), Rect(500, 100, 300, 500));
    EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == tool.windows()[0]->windowHandle(); }));
    EXPECT_TRUE(tool.panel()->isVisible());
}

TEST_F(GuideToolOffscreen, OffEveryScreenTheWindowsKeepTheScreenOrder)
{
    // The pointer is on neither screen, so the windows follow the groups' screen order.
    pointer.location = {-100, -100};
    tool.open();
    const auto& groups = tool.store->groups.get();
    ASSERT_EQ(tool.windows().size(), 3u);
    EXPECT_EQ(tool.windows()[0].get(), windowOf(groups[0]));
    EXPECT_EQ(tool.windows()[1].get(), windowOf(groups[1]));
    EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == tool.windows()[0]->windowHandle(); }));
}

TEST_F(GuideToolOffscreen, OpeningRestoresTheSavedGuides)
{
    // The stored frame sits at x 900, where no screen is, but it is 300 x 500 like B, so B takes
    // it and A gets nothing.
    test::storeGroupsText(R"([{"frame": [[900, 0], [300, 500]], "showDistances": true,
        "guides": [{"type": "horizontal", "offset": 40, "selected": false, "locked": true}]}])");
    tool.open();
    const auto& groups = tool.store->groups.get();
    EXPECT_TRUE(groups[0]->guides().empty());
    EXPECT_EQ(test::GuideGroups::offsets(*groups[1], GuideType::horizontal), std::vector<double>{40});
    EXPECT_TRUE(groups[1]->guides()[0]->isLocked.get());
    EXPECT_TRUE(groups[1]->showDistances());
}

TEST_F(GuideToolOffscreen, ResetRemovesEveryGuideSavesAndSaysSo)
{
    // The guides kept for a screen not attached now go too.
    test::storeGroupsText(R"([{"frame": [[900, 0], [1920, 1080]], "showDistances": false,
        "guides": [{"type": "horizontal", "offset": 40, "selected": false, "locked": true}]}])");
    pointer.location = {100, 100};
    tool.open();
    const auto& groups = tool.store->groups.get();
    test::GuideGroups::append(*groups[0], GuideType::vertical, {10, 20});
    test::GuideGroups::append(*groups[1], GuideType::horizontal, {30});
    groups[1]->guides()[0]->isLocked = true;
    groups[1]->setShowDistances(true);
    const int shown = Notifier::shared().shownCount();

    tool.reset();
    EXPECT_TRUE(groups[0]->guides().empty());
    EXPECT_TRUE(groups[1]->guides().empty());
    EXPECT_EQ(groups[1]->horizontalGuideCount.get(), 0);
    // Reset clears guides and counts, but B's showDistances stays true and is saved that way.
    EXPECT_TRUE(groups[1]->showDistances()) << "only the guides go";
    EXPECT_EQ(test::storedGroups(), nlohmann::json::parse(R"([
        {"frame": [[0, 0], [500, 600]], "guides": [], "showDistances": false},
        {"frame": [[500, 100], [300, 500]], "guides": [], "showDistances": true}])"));
    const auto& notice = Notifier::shared().lastNotice();
    ASSERT_EQ(Notifier::shared().shownCount(), shown + 1);
    // One new notice of 3 seconds with the tool's icon.
    EXPECT_EQ(notice->duration, 3);
    EXPECT_EQ(notice->content.icon, "guide-tool");
    EXPECT_EQ(std::get<QString>(notice->content.message), "Guide has been reset");
}

TEST_F(GuideToolOffscreen, ClosingSavesTheGuidesAndStopsFollowingTheScreens)
{
    tool.open();
    const auto groups = tool.store->groups.get();
    test::GuideGroups::append(*groups[1], GuideType::vertical, {250});
    const auto windows = tool.windows();
    tool.close();
    EXPECT_TRUE(tool.windows().empty());
    for (const auto& window : windows)
        EXPECT_FALSE(window->isVisible());
    // The close saves the guide at 250, so the stored entry for B holds it.
    EXPECT_EQ(test::storedGroups()[1], nlohmann::json::parse(R"(
        {"frame": [[500, 100], [300, 500]], "guides": [{"type": "vertical", "offset": 250, "selected": false, "locked": false}],
         "showDistances": false})"));

    // A screen goes away: the closed tool hears nothing of it.
    int notices = 0;
    const Cancellable sentinel =
        ScreenChanges::shared().screenParametersChanged().sink([&](const Void&) { ++notices; });
    screens.set({Screens::list().front()});
    ScreenChanges::shared().screensDidChange();
    ASSERT_TRUE(test::runUntil([&] { return notices == 1; }));
    // Although a screen went away, the closed tool still holds both groups.
    EXPECT_EQ(tool.store->groups->size(), 2u);
}

TEST_F(GuideToolOffscreen, AScreenOfANewSizeMovesItsWindowAndKeepsItsGuides)
{
    tool.open();
    const auto groups = tool.store->groups.get();
    test::GuideGroups::append(*groups[1], GuideType::vertical, {250});
    auto list = Screens::list();
    // B moves to (500, 300) and shrinks to 200 x 300.
    list[1].frame = Rect(500, 300, 200, 300);
    screens.set(list);
    ScreenChanges::shared().screensDidChange();
    ASSERT_TRUE(test::runUntil([&] { return windowOf(groups[1])->frame() == Rect(500, 300, 200, 300); }));
    // The same group objects remain, so the guides go along with the window rather than being
    // rebuilt.
    EXPECT_EQ(tool.store->groups.get(), groups);
    EXPECT_EQ(test::GuideGroups::offsets(*groups[1], GuideType::vertical), std::vector<double>{250})
        << "offsets beyond the new width stay until the guide next moves";
    EXPECT_EQ(tool.windows().size(), 3u);
}
