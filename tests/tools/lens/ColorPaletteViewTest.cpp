/*
 * Tests ColorPaletteView, the Lens panel for the selected palette. The tests cover its fixed
 * 66×300 layout, rows that draw colours without a widget per row, row tooltips, the swatch and
 * spinner, list selection stored as the palette's selectedColors, and the actions popover. The
 * Panel fixture fills the first palette of a fresh LensStore, builds the view and hosts it so
 * drawn pixels can be read back. The tests change the store, sometimes after sending
 * objectWillChange, and then run one run-loop pass before checking the view.
 */
#include "tools/lens/ColorPaletteView.h"

#include "tools/lens/ActionsPopup.h"
#include "tools/lens/palettes/AutoPalette.h"
#include "tools/lens/palettes/AutoPaletteWindow.h"
#include "tools/lens/palettes/BarSpinner.h"
#include "tools/lens/palettes/ColorPalette.h"
#include "tools/lens/SwatchBarView.h"
#include "tools/lens/TooltipContent.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "support/ChildViews.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "tools/lens/LensStore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace solvandra;

namespace {

// Row 0 shows red and row 2 blue, so rows follow this order, while add() puts a new colour on row
// 0.
const Color red = Color::calibrated(1, 0, 0);
const Color green = Color::calibrated(0, 1, 0);
const Color blue = Color::calibrated(0, 0, 1);

// Bundles a LensDesk, a fresh store, the view and its host; each test makes its own Panel, so no
// palette state carries across tests.
struct Panel {
    test::LensDesk desk;
    std::shared_ptr<LensStore> store = std::make_shared<LensStore>();
    ColorPaletteView* view = nullptr;
    std::unique_ptr<test::ViewHost> host;

    explicit Panel(std::vector<Color> colors = {red, green, blue})
    {
        // The colours replace the first palette's before the view is built, so the first layout
        // already shows them.
        store->palettes->front()->colors = std::move(colors);
        view = new ColorPaletteView(store);
        host = std::make_unique<test::ViewHost>(view);
    }
    PaletteColorList* list() const { return view->colorList(); }
    // A click on a row as the window system delivers it.
    void clickRow(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The row's centre in list coordinates; the global position is mapped too, since the mouse
        // events carry both.
        const QPointF at = list()->rowRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          modifiers);
        // The press and the release both carry the modifiers, so Shift and Control clicks reach
        // the list's selection logic.
        QApplication::sendEvent(list(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            modifiers);
        QApplication::sendEvent(list(), &release);
    }
    // The colour drawn in the middle of a row, as the panel shows it.
    QColor rowPixel(int index) const { return host->pixel(list()->mapTo(view, list()->rowRect(index).center())); }
    void movePointer(QPoint inList) const
    {
        // A move with no button held, which is how hovering reaches the list's tooltip handling.
        QMouseEvent move(QEvent::MouseMove, inList, list()->mapToGlobal(inList), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list(), &move);
    }
    // The colour of the shown tooltip's content; nothing without one.
    static std::optional<Color> tooltipColor()
    {
        // Returns nullopt both when no tooltip is shown and when the shown one has no
        // TooltipContent below its content view.
        if (!ToolTip::isShown())
            return std::nullopt;
        const auto* content = test::firstBelow<TooltipContent>(ToolTip::window().contentView());
        return content ? std::optional<Color>(content->color()) : std::nullopt;
    }
    const std::shared_ptr<ColorPalette>& selected() const
    {
        // Indexes palettes by the store's selectedPalette, so it follows palette switches.
        return store->palettes.get()[std::size_t(store->selectedPalette.get())];
    }
};

} // namespace

TEST(ColorPaletteView, IsExactly300PointsHighWithTheColourOnTopAndTheActionsAtTheFoot)
{
    Panel panel;
    EXPECT_EQ(panel.view->size(), QSize(66, 300));
    EXPECT_EQ(panel.view->currentColor()->size(), QSize(64, 64));
    // The 20-high actions button at y 279 ends at 298, one point above the panel's foot.
    EXPECT_EQ(test::rectIn(panel.view->actionsButton(), panel.view), QRect(1, 279, 64, 20));
    EXPECT_EQ(panel.view->colorList()->rowCount(), 3);

    // An empty palette is an empty list; nothing moves.
    panel.store->objectWillChange.send(Void{});
    // Clearing palette 0 empties the list, but the panel's size and the button's place stay fixed.
    panel.store->clearPalette(0);
    test::runOnePass();
    EXPECT_EQ(panel.view->colorList()->rowCount(), 0);
    EXPECT_EQ(panel.view->size(), QSize(66, 300));
    EXPECT_EQ(test::rectIn(panel.view->actionsButton(), panel.view), QRect(1, 279, 64, 20));
}

TEST(ColorPaletteView, RowsShowTheColoursNewestFirst)
{
    Panel panel;
    // Rows are 20 points high and stacked from y 0, so row 2 starts at 40.
    EXPECT_EQ(panel.list()->rowRect(0), QRect(0, 0, 64, 20));
    EXPECT_EQ(panel.list()->rowRect(2), QRect(0, 40, 64, 20));
    EXPECT_TRUE(test::sameColor(panel.rowPixel(0), Qt::red));
    EXPECT_TRUE(test::sameColor(panel.rowPixel(2), Qt::blue));
    // The one-point border in the panel's background colour, over the row's own.
    const QColor border = test::blend(Theme::shared().color()->background, Qt::green, 1);
    EXPECT_TRUE(test::sameColor(panel.host->pixel(panel.list()->mapTo(panel.view, QPoint(0, 30))), border));
    EXPECT_TRUE(test::sameColor(panel.host->pixel(panel.list()->mapTo(panel.view, QPoint(63, 30))), border));
    EXPECT_TRUE(test::sameColor(panel.host->pixel(panel.list()->mapTo(panel.view, QPoint(1, 30))), Qt::green));

    panel.store->objectWillChange.send(Void{});
    panel.store->palettes->front()->add(Color::calibrated(0, 0, 0));
    test::runOnePass();
    ASSERT_EQ(panel.list()->rowCount(), 4);
    EXPECT_TRUE(test::sameColor(panel.rowPixel(0), Qt::black));
    EXPECT_TRUE(test::sameColor(panel.rowPixel(1), Qt::red));
}

TEST(ColorPaletteView, HoveringARowShowsThatRowsColourTooltip)
{
    Panel panel;
    panel.movePointer(panel.list()->rowRect(1).center());
    EXPECT_EQ(Panel::tooltipColor(), green);
    panel.movePointer(panel.list()->rowRect(2).center());
    EXPECT_EQ(Panel::tooltipColor(), blue);
    // Below the last row there is nothing to describe.
    panel.movePointer(panel.list()->rowRect(3).center());
    EXPECT_FALSE(ToolTip::isShown());
    panel.movePointer(panel.list()->rowRect(0).center());
    EXPECT_EQ(Panel::tooltipColor(), red);
    // Leaving the list hides the tooltip even though the pointer was last over a row.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel.list(), &leave);
    EXPECT_FALSE(ToolTip::isShown());
}

TEST(ColorPaletteView, ALongPaletteCostsNoMoreViewsThanAShortOneAndEveryRowStaysWithinReach)
{
    // 100,000 different colours: a widget for each took seconds to make and kept a core busy.
    std::vector<Color> many;
    many.reserve(100000);
    // Each channel takes one base-256 digit of i, so each colour differs; for example, i = 257
    // gives red and green of 1/255 and blue of 0.
    for (int i = 0; i < 100000; ++i)
        many.push_back(Color::calibrated((i % 256) / 255.0, ((i >> 8) % 256) / 255.0, (i >> 16) / 255.0));
    // A temporary three-colour panel gives the baseline widget count, which the 100,000-row panel
    // must match.
    const auto views = Panel().view->findChildren<QWidget*>().size();
    Panel panel(many);
    PaletteColorList* list = panel.list();
    ASSERT_EQ(list->rowCount(), 100000);
    EXPECT_EQ(panel.view->findChildren<QWidget*>().size(), views);

    // A notch of the wheel scrolls three rows.
    QWheelEvent notch(QPointF(10, 10), list->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of −120 is one notch down. It scrolls three rows, so row 3 is now at the top
    // and its colour is drawn at y 10.
    QApplication::sendEvent(list, &notch);
    EXPECT_EQ(list->scrollOffset(), 3 * PaletteColorList::rowHeight);
    EXPECT_EQ(list->rowAt({10, 1}), 3);
    EXPECT_TRUE(test::sameColor(panel.host->pixel(list->mapTo(panel.view, QPoint(30, 10))), many[3].qColor()));

    // Scrolled to the end, the last row sits at the list's foot and takes clicks and the tooltip.
    list->scrollTo(std::numeric_limits<int>::max());
    EXPECT_EQ(list->rowRect(99999).bottom(), list->height() - 1);
    EXPECT_TRUE(test::sameColor(panel.rowPixel(99999), many.back().qColor()));
    panel.clickRow(99999);
    // A plain click selects only that colour.
    EXPECT_EQ(panel.selected()->selectedColors.get(), std::vector<Color>{many.back()});
    panel.movePointer(list->rowRect(99998).center());
    EXPECT_EQ(Panel::tooltipColor(), many[99998]);

    // Shift+click back at the top selects the whole run, and the Lens action removes all of it.
    list->scrollTo(0);
    // Shift extends from the last clicked row, 99999, up to row 0, so all 100,000 colours are
    // selected.
    panel.clickRow(0, Qt::ShiftModifier);
    EXPECT_EQ(panel.selected()->selectedColors->size(), 100000u);
    EXPECT_TRUE(list->isRowSelected(0));
    EXPECT_TRUE(list->isRowSelected(50000));
    panel.store->handleShortcut(LensStore::ShortcutAction::removeSelectedColors);
    test::runOnePass();
    EXPECT_EQ(list->rowCount(), 0);
    // Once the list is empty, the scroll offset returns to 0.
    EXPECT_EQ(list->scrollOffset(), 0);
}

TEST(ColorPaletteView, TheSwatchShowsTheColourAloneOrOverTheContrastBackground)
{
    Panel panel;
    // With the contrast checker off, the swatch shows the current colour alone; refresh() redraws
    // it after the store flags change.
    panel.store->hasContrastChecker = false;
    panel.store->backgroundColor = Color::calibrated(1, 1, 0);
    panel.view->refresh();
    const QWidget* swatch = panel.view->currentColor();
    const auto at = [&](int x, int y) { return panel.host->pixel(swatch->mapTo(panel.view, QPoint(x, y))); };
    // Nothing captured yet: the colour is unknown, a grey checker, never black.
    const auto unknownPattern = [&](int x, int y) {
        // The unknown colour is drawn as a checker of two greys, so a pixel matching either grey
        // passes.
        return test::sameColor(at(x, y), QColor(200, 200, 200)) || test::sameColor(at(x, y), QColor(140, 140, 140));
    };
    EXPECT_TRUE(unknownPattern(4, 4));
    panel.store->hasContrastChecker = true;
    panel.view->refresh();
    // With the checker on, the yellow background fills a 16-point band along the top and left, so
    // (4, 4) and (4, 60) are yellow and (40, 40) shows the colour.
    EXPECT_TRUE(test::sameColor(at(4, 4), Qt::yellow)); // the 16-point band at the top and left
    EXPECT_TRUE(unknownPattern(40, 40)); // the colour in the bottom-right corner
    EXPECT_TRUE(test::sameColor(at(4, 60), Qt::yellow));
}

TEST(ColorPaletteView, TheSpinnerRunsAcrossTheSwatchWhileAnAutomaticPaletteIsBusy)
{
    Panel panel;
    // The spinner stays hidden until the store reports an automatic palette in progress.
    BarSpinner* spinner = panel.view->currentColor()->spinner();
    EXPECT_FALSE(spinner->isVisibleTo(panel.view));
    panel.store->isAutoPaletteInProgress = true;
    test::runOnePass();
    EXPECT_TRUE(spinner->isVisible());
    // A 4-point bar across the full 64-point swatch at y 30, running a 0.4-second cycle.
    EXPECT_EQ(spinner->geometry(), QRect(0, 30, 64, 4));
    EXPECT_DOUBLE_EQ(spinner->duration(), 0.4);
    // Applying an automatic palette, even an empty one, ends the busy state and hides the spinner.
    panel.store->applyAutoPalette({});
    test::runOnePass();
    EXPECT_FALSE(spinner->isVisibleTo(panel.view));
}

TEST(ColorPaletteView, TheListSelectionIsThePalettesSelectedColours)
{
    Panel panel;
    // A plain click selects {red}; the Control click adds blue, the second Control click removes
    // it, a plain click on row 1 replaces the selection with {green}, and the Shift click extends
    // it to {green, blue}.
    panel.clickRow(0);
    panel.clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(panel.selected()->selectedColors.get(), (std::vector<Color>{red, blue}));
    EXPECT_TRUE(panel.view->colorList()->isRowSelected(2));
    EXPECT_FALSE(panel.view->colorList()->isRowSelected(1));
    panel.clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(panel.selected()->selectedColors.get(), (std::vector<Color>{red}));
    panel.clickRow(1);
    EXPECT_EQ(panel.selected()->selectedColors.get(), (std::vector<Color>{green}));
    panel.clickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(panel.selected()->selectedColors.get(), (std::vector<Color>{green, blue}));

    // Another palette shows its own colours and selection; coming back finds this one's again.
    panel.store->addPalette();
    panel.store->palettes->back()->colors = std::vector<Color>{blue};
    panel.store->selectedPalette = 1;
    test::runOnePass();
    EXPECT_EQ(panel.view->colorList()->rowCount(), 1);
    EXPECT_FALSE(panel.view->colorList()->isRowSelected(0));
    panel.store->selectedPalette = 0;
    test::runOnePass();
    EXPECT_TRUE(panel.view->colorList()->isRowSelected(1));
    EXPECT_TRUE(panel.view->colorList()->isRowSelected(2));

    // The Lens action removes what the list selected.
    panel.store->handleShortcut(LensStore::ShortcutAction::removeSelectedColors);
    test::runOnePass();
    EXPECT_EQ(panel.view->colorList()->rowCount(), 1);
}

TEST(ColorPaletteView, TheDotsOpenAndCloseThePopoverOfFiveSlots)
{
    Panel panel;
    ColorActionsPopupButton* dots = panel.view->actionsButton();
    EXPECT_FALSE(dots->isShowing());
    // A click inside the dots button opens the popover.
    test::click(dots, {30, 10});
    ASSERT_TRUE(dots->isShowing());
    ActionsPopup* popover = dots->popover();
    EXPECT_EQ(popover->width(), 300);
    EXPECT_EQ(popover->autoPaletteButton()->text(), "Auto Palette...");
    ASSERT_EQ(popover->bars().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // There are five bars for palette indices 0 to 4, and only bar 0 cannot be deleted.
        EXPECT_EQ(popover->bars()[std::size_t(i)]->paletteIndex(), i);
        EXPECT_EQ(popover->bars()[std::size_t(i)]->canDelete(), i != 0);
    }
    // A fresh store has a palette in slot 0 and none yet in slot 1.
    EXPECT_TRUE(popover->bars()[0]->paletteExists());
    EXPECT_FALSE(popover->bars()[1]->paletteExists());
    dots->toggle();
    EXPECT_FALSE(dots->isShowing());
}

TEST(ColorPaletteView, AutoPaletteClosesThePopoverAndStartsTheSelection)
{
    Panel panel;
    ColorActionsPopupButton* dots = panel.view->actionsButton();
    dots->toggle();
    ASSERT_TRUE(dots->popover());
    // The button closes the popover and opens the AutoPalette selection window.
    dots->popover()->autoPaletteButton()->click();
    EXPECT_FALSE(dots->isShowing());
    AutoPalette& controller = AutoPalette::shared();
    ASSERT_TRUE(controller.window());
    // Cancelled: the store is not marked busy.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape cancels the selection, so neither the controller nor the store stays busy.
    QApplication::sendEvent(controller.window(), &escape);
    EXPECT_FALSE(controller.isActive.get());
    EXPECT_FALSE(panel.store->isAutoPaletteInProgress.get());
}

TEST(ColorPaletteView, ThePopoverFollowsTheThemesMode)
{
    Panel panel;
    // The mode is set before the popover opens, so the popover must take the dark scheme when it
    // is made.
    Theme::shared().setMode(InterfaceMode::dark);
    test::runOnePass();
    panel.view->actionsButton()->toggle();
    ActionsPopup* popover = panel.view->actionsButton()->popover();
    ASSERT_TRUE(popover);
    const QImage shot = popover->grab().toImage();
    // A pixel near the popover's top matches the theme background, and its window palette is dark,
    // with lightness below 128.
    EXPECT_TRUE(test::sameColor(shot.pixelColor(popover->width() / 2, 6), Theme::shared().color()->background));
    EXPECT_LT(popover->palette().color(QPalette::Window).lightness(), 128);
    // Closes the popover again before the panel is destroyed.
    panel.view->actionsButton()->toggle();
}

TEST(ColorPaletteView, AListMadeInEitherModeIsDrawnInThatMode)
{
    // A Lens opened behind another tool's window never becomes active: its panel must take the
    // theme's scheme when it is made, not only when the environment changes later.
    for (const InterfaceMode mode : {InterfaceMode::dark, InterfaceMode::light}) {
        // The mode is set before the Panel is built, so only the scheme taken at creation can
        // affect the drawing.
        Theme::shared().setMode(mode);
        test::runOnePass();
        Panel panel;
        const QImage shot = panel.view->grab().toImage();
        // Below the three rows, inside the list.
        const QRect list = test::rectIn(panel.view->colorList(), panel.view);
        // Sampled 10 points above the list's bottom, well below the three rows, which end at y 60,
        // so only the list's empty background is read.
        const QColor empty = shot.pixelColor(list.center().x(), list.bottom() - 10);
        if (mode == InterfaceMode::dark)
            EXPECT_LT(empty.lightness(), 128) << "the list of a dark panel is light";
        else
            EXPECT_GT(empty.lightness(), 128) << "the list of a light panel is dark";
    }
}
