/*
 * Checks how a per-screen tool reconciles its groups and windows after `FakeScreens` reports a new
 * set of screens. Each group carries a `screenId` from `ScreenRegistry`, the measurements taken on
 * it and a `QPointer` to its window, and `tool.windows` owns the windows as shared pointers. Each
 * test calls `open()` first, then swaps the screens with `screens.set` and calls
 * `screenParametersChanged()`. It then checks that removed screens lose their group and window,
 * new screens gain them, and surviving groups keep their object, measurements and window while the
 * window takes the new frame.
 */
#include "SolvandraTool/ScreenReconcile.h"

#include "support/FakeScreens.h"
#include "support/PerScreenTool.h"
#include "support/RunLoop.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace solvandra;
using test::FakeScreens;
using test::PerScreenTool;

namespace {

// The projector sits at x -1024, left of the origin, so negative screen origins are also
// reconciled.
const ScreenInfo built = FakeScreens::screen({0, 0, 1440, 900}, 2, 110, "Built-in");
const ScreenInfo external = FakeScreens::screen({1440, 0, 1920, 1080}, 1, 96, "External");
const ScreenInfo projector = FakeScreens::screen({-1024, 0, 1024, 768}, 1, 72, "Projector");

// Groups are keyed by the registry's number for a screen, so the tests look them up by that number
// rather than by position.
int number(const ScreenInfo& screen) { return ScreenRegistry::screenNumber(screen); }

} // namespace

TEST(ScreenReconcile, AnUnpluggedScreenLosesItsWindowAndGroupWhileTheOthersStayAsTheyWere)
{
    FakeScreens screens({built, external, projector});
    PerScreenTool tool;
    tool.open();
    // The panel belongs to no screen, so reconciliation must keep it; the expected order puts it
    // after every per-screen window.
    auto panel = std::make_shared<FloatingWindow>(Rect{100, 100, 200, 40}); // a window that belongs to no screen
    tool.windows.push_back(panel);
    const auto kept = tool.group(number(built));
    kept->measurements = {1, 2};
    // `QPointer` becomes null once the window is deleted, so the later check can tell a destroyed
    // window from a hidden one.
    QPointer<FloatingWindow> builtWindow = kept->window;
    QPointer<FloatingWindow> externalWindow = tool.group(number(external))->window;
    ASSERT_TRUE(externalWindow->isVisible());

    screens.set({built, projector});
    tool.screenParametersChanged();

    // Either outcome counts as closed: the window deleted (null pointer) or still alive but
    // hidden.
    EXPECT_TRUE(!externalWindow || !externalWindow->isVisible());
    ASSERT_EQ(tool.windows.size(), 3u);
    // Expected order: surviving screen windows first (built-in, then the projector's), then the
    // screenless panel.
    EXPECT_EQ(tool.windows[0].get(), builtWindow.data());
    EXPECT_EQ(tool.windows[1].get(), tool.group(number(projector))->window.data());
    EXPECT_EQ(tool.windows[2], panel);
    // One screen was removed here, and the change is reported once.
    EXPECT_EQ(tool.groupChanges, 1);
    ASSERT_EQ(tool.groups.size(), 2u);
    // The surviving group is the same object, not a rebuilt one, so its measurements and window
    // carry over untouched.
    EXPECT_EQ(tool.groups[0], kept);
    EXPECT_EQ(tool.groups[1]->screenId, number(projector));
    EXPECT_EQ(kept->measurements, (std::vector<int>{1, 2}));
    EXPECT_EQ(kept->window, builtWindow);
    EXPECT_EQ(builtWindow->frame(), built.frame);
}

TEST(ScreenReconcile, APluggedInScreenGetsAGroupAndAWindowShownAsTheToolWants)
{
    struct Case {
        NewScreenWindow newWindows;
        bool becomesKey;
    };
    // The two policies for a new screen's window: `orderFront` shows it and leaves focus where it
    // was, `makeKey` also moves focus to it.
    for (const Case& c : {Case{NewScreenWindow::orderFront, false}, Case{NewScreenWindow::makeKey, true}}) {
        SCOPED_TRACE(c.becomesKey);
        FakeScreens screens({built});
        PerScreenTool tool(c.newWindows);
        tool.open();
        // Focus arrives through the event loop, so the test waits until the first window really
        // holds it before changing the screens.
        tool.windows.front()->makeKeyAndOrderFront();
        ASSERT_TRUE(
            test::runUntil([&] { return QGuiApplication::focusWindow() == tool.windows.front()->windowHandle(); }));

        screens.set({built, external});
        tool.screenParametersChanged();

        ASSERT_EQ(tool.groups.size(), 2u);
        const auto added = tool.groups[1];
        EXPECT_EQ(added->screenId, number(external));
        EXPECT_TRUE(added->measurements.empty());
        ASSERT_EQ(tool.windows.size(), 2u);
        EXPECT_EQ(tool.windows[1].get(), added->window.data());
        EXPECT_EQ(added->window->frame(), external.frame);
        EXPECT_TRUE(added->window->isVisible());
        // `groupChanges` stays 0 because adding a screen removes no group.
        EXPECT_EQ(tool.groupChanges, 0); // nothing removed
        // The expected focus owner depends on the policy: the new window for `makeKey`, the
        // original window for `orderFront`.
        const QWindow* key = c.becomesKey ? added->window->windowHandle() : tool.windows[0]->windowHandle();
        EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == key; }));
    }
}

TEST(ScreenReconcile, EveryWindowTakesItsScreensNewFrame)
{
    FakeScreens screens({built, external});
    PerScreenTool tool;
    tool.open();
    const auto builtGroup = tool.group(number(built));
    const auto externalGroup = tool.group(number(external));

    // A new resolution for one screen, and the other moved to the left of it.
    const ScreenInfo smaller = FakeScreens::screen({0, 0, 1280, 800}, 1, 72, "Built-in");
    const ScreenInfo moved = FakeScreens::screen({-1920, 0, 1920, 1080}, 1, 96, "External");
    screens.set({smaller, moved});
    tool.screenParametersChanged();

    // The same group objects in the same order, so reconciliation updates existing groups in place
    // when their screens stay.
    EXPECT_EQ(tool.groups, (std::vector{builtGroup, externalGroup}));
    EXPECT_EQ(builtGroup->window->frame(), smaller.frame);
    EXPECT_EQ(externalGroup->window->frame(), moved.frame);
    EXPECT_EQ(tool.windows.size(), 2u);
}

TEST(ScreenReconcile, AGroupWhoseWindowIsGoneIsSkippedAndStillLeavesWithItsScreen)
{
    FakeScreens screens({built, external});
    PerScreenTool tool;
    tool.open();
    // The window of the external screen's group was freed behind the tool's back.
    auto externalGroup = tool.group(number(external));
    // Dropping the only owning pointer deletes the window, leaving the group's `QPointer` null.
    tool.windows.erase(tool.windows.begin() + 1);
    ASSERT_FALSE(externalGroup->window);

    screens.set({FakeScreens::screen({0, 0, 1280, 800}, 1, 72, "Built-in"), external});
    // A group with a null window is kept (two groups), and no window is made again for it (one
    // window).
    tool.screenParametersChanged();
    EXPECT_EQ(tool.groups.size(), 2u);
    EXPECT_EQ(tool.windows.size(), 1u);

    // Unplugging the external screen still removes its group even though its window is already
    // gone.
    screens.set({built});
    tool.screenParametersChanged();
    EXPECT_EQ(tool.groups.size(), 1u);
    EXPECT_EQ(tool.windows.size(), 1u);
}
