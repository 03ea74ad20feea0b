#include "common/FloatingWindow.h"
#include "common/Notifier.h"
#include "app/AppDelegateTesting.h"
#include "app/PaletteWindow.h"
#include "common/PreferencesStore.h"
#include "app/ToolBox.h"
#include "platform/Bundle.h"
#include "preferences/PreferencesWindow.h"
#include "preferences/TourWindow.h"
#include "shortcuts/ShortcutViewerStore.h"
#include "shortcuts/ShortcutsWindow.h"
#include "support/RunLoop.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// A toolbox with the bring-to-front preference on, as it is by default.
class ToolBoxTest : public test::ToolBoxFixture {
protected:
    ToolBoxTest() : ToolBoxFixture(true) {}

    std::size_t instanceCount(ToolType type) const { return toolBox->instances().at(type).size(); }
    std::size_t mapCount(ToolType type) const { return toolBox->store.toolMap().at(type).size(); }

    // Gives a window the keyboard focus and waits until Qt reports it.
    static bool focus(QWidget* window)
    {
        window->activateWindow();
        return test::runUntil([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
    }
};

} // namespace

TEST_F(ToolBoxTest, InstancesFollowTheStoreOnePassBehind)
{
    ToolBoxStore::Keys::openTools().write({ToolType::lens, ToolType::ruler});
    auto& box = start();
    EXPECT_EQ(mapCount(ToolType::lens), 0u); // reopening waits for the run loop

    test::runOnePass();
    EXPECT_EQ(mapCount(ToolType::lens), 1u);
    EXPECT_EQ(mapCount(ToolType::ruler), 1u);
    EXPECT_EQ(instanceCount(ToolType::lens), 0u);

    test::runOnePass();
    ASSERT_EQ(instanceCount(ToolType::lens), 1u);
    ASSERT_EQ(instanceCount(ToolType::ruler), 1u);
    SolvandraTool* lens = box.instances().at(ToolType::lens).front().get();
    EXPECT_EQ(lens->id(), box.store.toolMap().at(ToolType::lens).front());
    ASSERT_FALSE(lens->windows().empty());
    EXPECT_TRUE(lens->windows().front()->isVisible());
    EXPECT_EQ(box.tool(lens->windows().front().get()), lens);
    EXPECT_EQ(box.toolType(lens->windows().front().get()), ToolType::lens);
    EXPECT_EQ(box.toolType(nullptr), std::nullopt);
    EXPECT_EQ(box.windows(ToolType::lens).size(), lens->windows().size());

    box.store.openTool(ToolType::lens);
    EXPECT_EQ(mapCount(ToolType::lens), 2u);
    EXPECT_EQ(instanceCount(ToolType::lens), 1u);
    lens = nullptr; // the list grows on the next pass
    test::runOnePass();
    EXPECT_EQ(instanceCount(ToolType::lens), 2u);

    // Closing every Lens: the map empties now, the instances on the next pass, windows hidden.
    const std::shared_ptr<FloatingWindow> window = box.instances().at(ToolType::lens).front()->windows().front();
    box.store.closeTool(ToolType::lens);
    EXPECT_EQ(mapCount(ToolType::lens), 0u);
    EXPECT_EQ(instanceCount(ToolType::lens), 2u);
    test::runOnePass();
    EXPECT_EQ(instanceCount(ToolType::lens), 0u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(instanceCount(ToolType::ruler), 1u);

    // A repeated close of an identity already gone changes nothing.
    const QUuid rulerId = box.store.toolMap().at(ToolType::ruler).front();
    box.store.toolEvent = ToolEventType::closed(ToolType::ruler, QUuid::createUuid());
    test::runOnePass();
    EXPECT_EQ(box.instances().at(ToolType::ruler).front()->id(), rulerId);
}

TEST_F(ToolBoxTest, ActiveToolFollowsTheFocusedWindow)
{
    auto& box = start();
    box.store.openTool(ToolType::lens);
    box.store.openTool(ToolType::lens);
    box.store.isPaletteOpen = true;
    test::runOnePass();
    ASSERT_EQ(instanceCount(ToolType::lens), 2u);
    ASSERT_TRUE(box.paletteWindow());
    const auto& first = *box.instances().at(ToolType::lens)[0];
    const auto& second = *box.instances().at(ToolType::lens)[1];
    // Each window asked for the focus as it was made. The palette's own request comes after
    // those: once it has the focus, they have all been handled.
    ASSERT_TRUE(focus(box.paletteWindow()));

    std::vector<std::optional<ToolType>> changes;
    Cancellable log = box.store.activeTool.sink([&](const std::optional<ToolType>& tool) { changes.push_back(tool); });
    changes.clear();

    ASSERT_TRUE(focus(first.windows().front().get()));
    EXPECT_EQ(changes, (std::vector<std::optional<ToolType>>{ToolType::lens}));
    EXPECT_TRUE(first.isActive());
    EXPECT_FALSE(second.isActive());

    // From one Lens to the other: the first resigns (none), then the second becomes key (lens).
    changes.clear();
    ASSERT_TRUE(focus(second.windows().front().get()));
    EXPECT_EQ(changes, (std::vector<std::optional<ToolType>>{std::nullopt, ToolType::lens}));
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());

    // To the palette: the Lens resigns and the palette belongs to no tool.
    changes.clear();
    ASSERT_TRUE(focus(box.paletteWindow()));
    EXPECT_EQ(changes, (std::vector<std::optional<ToolType>>{std::nullopt}));
    EXPECT_FALSE(second.isActive());
    EXPECT_TRUE(box.store.isActive.get());
}

TEST_F(ToolBoxTest, WindowsFollowTheirFlagsAndClosingAWindowClearsItsFlag)
{
    auto& box = start();
    struct Flag {
        Published<bool>& flag;
        std::function<QWidget*()> window;
    };
    const std::vector<Flag> flags{
        {box.store.isPaletteOpen, [&] { return box.paletteWindow(); }},
        {box.store.isShortcutViewerOpen, [&] { return box.shortcutsWindow(); }},
        {box.store.isPreferencesOpen, [&] { return box.preferencesWindow(); }},
        {box.store.isTourOpen, [&] { return box.tourWindow(); }},
    };
    test::runOnePass();
    for (const auto& [flag, window] : flags) {
        EXPECT_EQ(window(), nullptr);
        flag = true;
        EXPECT_EQ(window(), nullptr); // the window follows on the next pass
        test::runOnePass();
        QWidget* made = window();
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->isVisible());

        flag = true; // repeated: no second window
        test::runOnePass();
        EXPECT_EQ(window(), made);

        flag = false;
        test::runOnePass();
        EXPECT_EQ(window(), nullptr);

        // Opening again makes a new window; closing that one by itself clears the flag.
        flag = true;
        test::runOnePass();
        ASSERT_TRUE(window());
        window()->close();
        EXPECT_FALSE(flag.get());
        test::runOnePass();
        EXPECT_EQ(window(), nullptr);
    }
    EXPECT_EQ(activation.activations, 0); // the toolbox itself never brings the application forward
}

TEST_F(ToolBoxTest, TourOpensOnWhatsNewForAnotherVersionAndComesForwardWhenShown)
{
    const QString running = Bundle::main().info("CFBundleShortVersionString");
    for (const auto& [stored, tab] :
         std::vector<std::pair<QString, TourTab>>{{"0.9", TourTab::whatsNew}, {running, TourTab::welcome}}) {
        ToolBoxStore::Keys::previousVersion().write(stored);
        PreferencesStore::shared().bringToFront = false;
        auto& box = start();
        const int before = activation.activations;
        box.openTour();
        EXPECT_TRUE(box.store.isTourOpen.get());
        EXPECT_EQ(activation.activations, before + 1); // whatever the bring-to-front preference says
        test::runOnePass();
        auto* tour = dynamic_cast<TourWindow*>(box.tourWindow());
        ASSERT_TRUE(tour);
        EXPECT_EQ(tour->store().tab.get(), tab);

        // Shown already: brought forward, with no new value of the flag and no activation.
        int sent = 0;
        Cancellable count = box.store.isTourOpen.sink([&](bool) { ++sent; });
        box.openTour();
        EXPECT_EQ(sent, 1); // the current value on subscribing, nothing more
        EXPECT_EQ(activation.activations, before + 1);
        test::runOnePass();
        EXPECT_EQ(box.tourWindow(), tour);
    }
}

TEST_F(ToolBoxTest, TogglePaletteActivatesOnlyWithBringToFront)
{
    auto& box = start();
    PreferencesStore::shared().bringToFront = false;
    box.togglePalette();
    EXPECT_TRUE(box.store.isPaletteOpen.get());
    EXPECT_EQ(activation.activations, 0);
    test::runOnePass();
    EXPECT_TRUE(box.paletteWindow());

    box.togglePalette();
    EXPECT_FALSE(box.store.isPaletteOpen.get());
    test::runOnePass();
    EXPECT_FALSE(box.paletteWindow());

    PreferencesStore::shared().bringToFront = true;
    box.togglePalette();
    EXPECT_EQ(activation.activations, 1);
}

TEST_F(ToolBoxTest, ResetActiveToolResetsEveryInstanceOfTheActiveType)
{
    auto& box = start();
    box.store.openTool(ToolType::ruler);
    box.store.openTool(ToolType::ruler);
    test::runOnePass();
    ASSERT_EQ(instanceCount(ToolType::ruler), 2u);

    PreferencesStore::shared().showNotifications = true;
    const QPoint pointer = QCursor::pos();
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center()); // notices go to the screen under it
    const int shown = Notifier::shared().shownCount();
    box.resetActiveTool(); // no active tool
    EXPECT_EQ(Notifier::shared().shownCount(), shown);

    ASSERT_TRUE(focus(box.instances().at(ToolType::ruler)[1]->windows().front().get()));
    ASSERT_EQ(box.store.activeTool.get(), ToolType::ruler);
    box.resetActiveTool();
    EXPECT_EQ(Notifier::shared().shownCount(), shown + 2);
    ASSERT_TRUE(Notifier::shared().lastNotice());
    EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "ruler-tool");
    QCursor::setPos(pointer);
}

TEST_F(ToolBoxTest, ClosingTheKeyToolWindowLeavesNoActiveToolBehind)
{
    auto& box = start();
    box.store.openTool(ToolType::ruler);
    box.store.openTool(ToolType::ruler);
    box.store.isPaletteOpen = true;
    test::runOnePass();
    ASSERT_EQ(instanceCount(ToolType::ruler), 2u);
    ASSERT_TRUE(box.paletteWindow());
    // The palette on top, the second Ruler key below it.
    dynamic_cast<FloatingWindow*>(box.paletteWindow())->makeKeyAndOrderFront();
    const SolvandraTool& second = *box.instances().at(ToolType::ruler)[1];
    ASSERT_TRUE(focus(second.windows().front().get()));
    ASSERT_EQ(box.store.activeTool.get(), ToolType::ruler);

    // Escape: the store closes the owning instance; its window goes on the next pass.
    box.store.closeTool(ToolType::ruler, second.id());
    test::runOnePass();
    ASSERT_EQ(instanceCount(ToolType::ruler), 1u);
    EXPECT_EQ(box.store.activeTool.get(), std::nullopt);
    EXPECT_FALSE(box.instances().at(ToolType::ruler).front()->isActive());

    // The focus moves on to the palette, which belongs to no tool: the remaining Ruler, not key,
    // is not the one "Reset Active Tool" resets.
    ASSERT_TRUE(test::runUntil([&] { return box.store.isActive.get(); }));
    EXPECT_EQ(box.store.activeTool.get(), std::nullopt);
    PreferencesStore::shared().showNotifications = true;
    const int shown = Notifier::shared().shownCount();
    box.resetActiveTool();
    EXPECT_EQ(Notifier::shared().shownCount(), shown);
}
