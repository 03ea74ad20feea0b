#include "touchbar/TouchBarHost.h"

#include "app/AppDelegateTesting.h"
#include "app/AppTouchBarToolsView.h"
#include "app/ThemeButtonView.h"
#include "app/ToolBox.h"
#include "common/FloatingWindow.h"
#include "support/FakeAppActivation.h"
#include "support/FakeClock.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/TouchBarTesting.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarItem.h"
#include "touchbar/TouchBarToggle.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// The application as it starts (nothing reopened, no palette, no tour) with a host composing
// its bar, on the Lens's desk so that a Lens can open.
class TouchBarHostTest : public test::AppDelegateFixture {
protected:
    void SetUp() override
    {
        // Windows other tests left on screen could hold the focus.
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        test::storeQuietStart();
        launch();
        toolBox->store.isPaletteOpen = false; // shown at launch where there is no tray
        host = std::make_unique<TouchBarHost>(*delegate);
        test::runUntil([this] { return !host->items().empty(); });
    }
    void TearDown() override
    {
        host.reset();
        AppDelegateFixture::TearDown();
    }

    std::vector<QString> shown() const { return host->identifiers(); }
    bool shows(const std::vector<QString>& identifiers)
    {
        return test::runUntil([&] { return shown() == identifiers; });
    }
    // The tool row of the bar or of its popover.
    AppTouchBarToolsView* toolRow() const
    {
        for (const auto& entry : host->items()) {
            if (auto* custom = dynamic_cast<CustomTouchBarItem*>(entry.item.get())) {
                if (auto* row = dynamic_cast<AppTouchBarToolsView*>(custom->view()))
                    return row;
            }
        }
        return nullptr;
    }

    test::LensDesk desk;
    test::FakeAppActivation activation;
    std::unique_ptr<TouchBarHost> host;
};

const QString large = TouchBarItemIdentifier::fixedSpaceLarge();

} // namespace

TEST_F(TouchBarHostTest, WithNoToolKeyTheBarShowsTheToolRowAndTheThemeButton)
{
    ASSERT_EQ(shown(), (std::vector<QString>{"app.toolbar", "app.toolbar.theme"}));
    EXPECT_NE(dynamic_cast<CustomTouchBarItem*>(host->items()[0].item.get()), nullptr);
    auto* theme = dynamic_cast<PopoverTouchBarItem*>(host->items()[1].item.get());
    ASSERT_NE(theme, nullptr);
    EXPECT_NE(dynamic_cast<ThemeButtonView*>(theme->collapsedRepresentation()), nullptr);
    EXPECT_EQ(host->popover(), nullptr);
}

TEST_F(TouchBarHostTest, TheApplicationMakesItsFourItemsAndNoOther)
{
    test::expectItemsOnlyFor(
        *delegate, {"app.toolbar", "app.toolbar.expanded", "app.toolbar.theme", "app.toolbar.theme.expanded"});
    // Busy, the theme button goes; the popovers' contents stay whatever busy is.
    toolBox->store.activeTool = ToolType::frame;
    auto bar = delegate->makeTouchBar();
    EXPECT_EQ(delegate->makeItemForIdentifier(*bar, "app.toolbar.theme"), nullptr);
    EXPECT_NE(dynamic_cast<PopoverTouchBarItem*>(delegate->makeItemForIdentifier(*bar, "app.toolbar").get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomTouchBarItem*>(delegate->makeItemForIdentifier(*bar, "app.toolbar.expanded").get()),
              nullptr);
    EXPECT_NE(delegate->makeItemForIdentifier(*bar, "app.toolbar.theme.expanded"), nullptr);
    toolBox->store.activeTool = std::nullopt;
}

TEST_F(TouchBarHostTest, WhileTheLensIsKeyTheToolRowFoldsAndTheLensItemsFollow)
{
    toolBox->store.openTool(ToolType::lens);
    ASSERT_TRUE(test::runUntil([this] { return toolBox->store.activeTool.get() == ToolType::lens; }));
    // Qt's offscreen platform gives the keys to every window it shows, so the Lens's panels, shown
    // as they are attached once the Lens has the keys, take them on the way (on a display they do
    // not: LensToolX11Test). The Lens window itself is to be key here.
    const auto& lens = toolBox->instances().at(ToolType::lens);
    ASSERT_EQ(lens.size(), 1u);
    lens.front()->windows().front()->makeKeyAndOrderFront();
    ASSERT_TRUE(shows({"app.toolbar", "lens.actions", large, "lens.actions.colorFormat"})) << shown().size();

    auto* tools = dynamic_cast<PopoverTouchBarItem*>(host->items()[0].item.get());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->collapsedRepresentationImage, "status-item");
    EXPECT_TRUE(tools->showsCloseButton);
    EXPECT_EQ(host->items()[2].item, nullptr); // the large space
    EXPECT_NE(dynamic_cast<PopoverTouchBarItem*>(host->items()[3].item.get()), nullptr);

    // The folded row opens as a popover; inside, the tool row works as usual.
    tools->showPopover();
    EXPECT_EQ(host->popover(), tools);
    EXPECT_EQ(shown(), std::vector<QString>{"app.toolbar.expanded"});
    AppTouchBarToolsView* row = toolRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->toolToggle(ToolType::lens)->isOn());
    row->toolToggle(ToolType::lens)->tap(); // on: closes every Lens at once
    // The Lens window goes, no tool is active, and the full row comes back without the popover.
    ASSERT_TRUE(shows({"app.toolbar", "app.toolbar.theme"}));
    EXPECT_EQ(host->popover(), nullptr);
    EXPECT_TRUE(toolBox->store.toolMap().at(ToolType::lens).empty());
}

TEST_F(TouchBarHostTest, ItemsAreMadeOnThePassAfterTheChangeSoTheyReadTheNewState)
{
    // The store tells before it stores: a bar made in the same breath would still see no tool.
    toolBox->store.activeTool = ToolType::ruler;
    EXPECT_EQ(shown(), (std::vector<QString>{"app.toolbar", "app.toolbar.theme"}));
    test::runOnePass();
    ASSERT_EQ(shown(), std::vector<QString>{"app.toolbar"});
    EXPECT_NE(dynamic_cast<PopoverTouchBarItem*>(host->items()[0].item.get()), nullptr);

    toolBox->store.activeTool = std::nullopt;
    test::runOnePass();
    EXPECT_EQ(shown(), (std::vector<QString>{"app.toolbar", "app.toolbar.theme"}));
}

TEST_F(TouchBarHostTest, WhileTheTourIsOpenTheApplicationItemsMakeRoom)
{
    toolBox->store.isTourOpen = true;
    ASSERT_TRUE(test::runUntil([&] { return toolBox->tourWindow() != nullptr; }));
    // The application's items fold into one; the tour, once key, brings its navigator.
    toolBox->tourWindow()->activateWindow();
    ASSERT_TRUE(shows({"app.toolbar", "tour.move"}));
    EXPECT_NE(dynamic_cast<PopoverTouchBarItem*>(host->items()[0].item.get()), nullptr);
    toolBox->store.isTourOpen = false;
    EXPECT_TRUE(shows({"app.toolbar", "app.toolbar.theme"}));
}

TEST_F(TouchBarHostTest, TheThemeButtonOpensTheThemeChoiceAndTheCloseButtonReturns)
{
    auto* theme = dynamic_cast<PopoverTouchBarItem*>(host->items()[1].item.get());
    ASSERT_NE(theme, nullptr);
    auto* button = dynamic_cast<ThemeButtonView*>(theme->collapsedRepresentation());
    ASSERT_NE(button, nullptr);
    button->button()->tap();
    EXPECT_EQ(host->popover(), theme);
    EXPECT_EQ(shown(), std::vector<QString>{"app.toolbar.theme.expanded"});

    host->dismissPopover();
    EXPECT_EQ(host->popover(), nullptr);
    EXPECT_EQ(shown(), (std::vector<QString>{"app.toolbar", "app.toolbar.theme"}));
    // The same items as before: nothing was replaced meanwhile.
    EXPECT_EQ(host->items()[1].item.get(), theme);
}

TEST_F(TouchBarHostTest, AToolToggleOpensOneInstanceAfterItsFlashAndNeverASecond)
{
    AppTouchBarToolsView* row = toolRow();
    ASSERT_NE(row, nullptr);
    {
        test::FakeClock clock;
        row->toolToggle(ToolType::ruler)->tap();
        EXPECT_TRUE(toolBox->store.toolMap().at(ToolType::ruler).empty());
        clock.advance(0.2);
        EXPECT_EQ(toolBox->store.toolMap().at(ToolType::ruler).size(), 1u);
    }
    ASSERT_TRUE(test::runUntil([this] { return toolBox->instances().at(ToolType::ruler).size() == 1; }));
    toolBox->store.openTool(ToolType::ruler); // a second one from elsewhere
    ASSERT_EQ(toolBox->store.toolMap().at(ToolType::ruler).size(), 2u);
    // Whatever bar shows now, a tool row's Ruler toggle is on and closes both at once.
    test::runOnePass();
    ASSERT_FALSE(host->items().empty());
    if (auto* popover = dynamic_cast<PopoverTouchBarItem*>(host->items()[0].item.get()))
        popover->showPopover();
    row = toolRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->toolToggle(ToolType::ruler)->isOn());
    row->toolToggle(ToolType::ruler)->tap();
    EXPECT_TRUE(toolBox->store.toolMap().at(ToolType::ruler).empty());
}
