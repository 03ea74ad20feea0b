/*
 * Tests the Lens's Touch Bar items against an OpenLens fixture, which is a fake desk holding one
 * dark window, a LensTool opened over it, and one capture already taken. Each test reaches the
 * items through the lens window's touch bar or `test::itemView`. Each then drives them the way a
 * user would, by tapping, sliding or selecting, and checks the LensStore fields they write. It
 * also checks the other direction: store changes made elsewhere, such as the colour format set
 * from the keyboard, show up in the picker and buttons.
 */
#include "tools/lens/LensTouchBarView.h"

#include "tools/lens/palettes/ColorPalette.h"
#include "common/Notifier.h"
#include "platform/Screens.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/TouchBarTesting.h"
#include "support/ViewTesting.h"
#include "tools/lens/ColorButtonView.h"
#include "tools/lens/ColorFormatSelectionView.h"
#include "tools/lens/LensTool.h"
#include "tools/lens/LensWindow.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarPicker.h"
#include "touchbar/TouchBarSlider.h"
#include "touchbar/TouchBarToggle.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// A Lens opened on the desk, over a window of one colour.
struct OpenLens {
    // Window 5 fills the whole 1280 x 800 desk, so any capture over it reads (10, 20, 30).
    OpenLens()
    {
        desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(10, 20, 30));
        // The lens window's own capture entry is added only after open(), because its window
        // number is read from the opened tool.
        tool.open();
        // The lens window on top of the desk, so the capture below it finds the window's colour.
        desk.capture.addWindow(window().windowNumber(), Rect(0, 0, 1, 1), QColor(Qt::white));
        // Takes one capture now, so the store already holds a colour before any test looks at the
        // buttons or swatches.
        store().capture();
    }
    // The body closes the tool first. Then the members are destroyed in reverse order, so the tool
    // goes before the desk it was opened over.
    ~OpenLens() { tool.close(); }
    LensStore& store() { return *tool.store; }
    LensWindow& window() { return *tool.mainWindow(); }

    // Declared before `tool`, so the fake desk exists before the tool opens and outlives it.
    test::LensDesk desk;
    LensTool tool{QUuid::createUuid()};
};

} // namespace

TEST(LensTouchBarView, TheLensWindowMakesItsThreeItemsAndNoOther)
{
    OpenLens lens;
    EXPECT_EQ(
        lens.window().touchBar()->defaultItemIdentifiers,
        (std::vector<QString>{"lens.actions", TouchBarItemIdentifier::fixedSpaceLarge(), "lens.actions.colorFormat"}));
    // Besides the two default items, the window must also make the selection item that lives
    // inside the popover, and nothing else.
    test::expectItemsOnlyFor(lens.window(),
                             {"lens.actions", "lens.actions.colorFormat", "lens.actions.colorFormat.selection"});

    auto bar = lens.window().touchBar();
    auto* group = dynamic_cast<PopoverTouchBarItem*>(bar->item("lens.actions.colorFormat").get());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->showsCloseButton);
    ASSERT_NE(group->popoverTouchBar, nullptr);
    EXPECT_EQ(group->popoverTouchBar->defaultItemIdentifiers,
              std::vector<QString>{"lens.actions.colorFormat.selection"});
    // The popover bar's delegate is the lens window, which is why the window answers for
    // "lens.actions.colorFormat.selection" too.
    EXPECT_EQ(group->popoverTouchBar->delegate(), &lens.window());

    // The format button opens the popover through the item while it lives.
    int opened = 0;
    // Replaces the presenter with a counter, so the tap can be observed without a real popover
    // being shown.
    group->setPresenter([&opened](PopoverTouchBarItem&) { ++opened; });
    auto* buttons = dynamic_cast<ColorButtonView*>(group->collapsedRepresentation());
    ASSERT_NE(buttons, nullptr);
    buttons->formatButton()->tap();
    EXPECT_EQ(opened, 1);
}

TEST(LensTouchBarView, TheSliderAndSwitchesWriteTheStoreQuietly)
{
    OpenLens lens;
    auto& store = lens.store();
    auto* view = test::itemView<LensTouchBarView>(lens.window(), "lens.actions");
    ASSERT_NE(view, nullptr);
    test::ViewHost host(view);
    // Taken before any interaction, so the final check proves the slider and switches raised no
    // notice.
    const int noticesBefore = Notifier::shared().shownCount();

    // A fractional value is stored exactly as slid, with no rounding to whole zoom steps.
    view->zoomSlider()->slide(2.37);
    EXPECT_DOUBLE_EQ(store.zoom.get(), 2.37);
    store.isFrozen = true; // the frozen frame does not stop the bar
    view->zoomSlider()->slide(12);
    EXPECT_DOUBLE_EQ(store.zoom.get(), 12);

    std::vector<QString> images;
    // The toggles come back in bar order, and the expected list below fixes that order.
    for (const auto& [image, toggle] : view->toggles())
        images.push_back(image);
    EXPECT_EQ(images,
              (std::vector<QString>{"mouse", "crosshair", "grid", "frozen", "pixel-selection", "contrast-checking"}));
    const bool grid = store.hasPixelGrid.get();
    view->toggle("grid")->tap(); // on: off at once
    EXPECT_EQ(store.hasPixelGrid.get(), !grid);
    // The store was frozen at the line `store.isFrozen = true`, so one tap on "frozen" turns it
    // off.
    view->toggle("frozen")->tap();
    EXPECT_FALSE(store.isFrozen.get());
    // No notice from the bar.
    EXPECT_EQ(Notifier::shared().shownCount(), noticesBefore);
}

TEST(LensTouchBarView, TheColourGroupShowsTheFormatPicksItAndAddsTheColour)
{
    OpenLens lens;
    auto& store = lens.store();
    store.colorFormat = ColorFormatType::hex;
    auto bar = lens.window().touchBar();
    auto* group = dynamic_cast<PopoverTouchBarItem*>(bar->item("lens.actions.colorFormat").get());
    ASSERT_NE(group, nullptr);
    auto* buttons = dynamic_cast<ColorButtonView*>(group->collapsedRepresentation());
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->formatTitle(), "Hex");

    auto* selection = test::itemView<ColorFormatSelectionView>(lens.window(), "lens.actions.colorFormat.selection");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->picker()->titles(),
              (std::vector<QString>{"Hex", "Plain Hex", "HTML Color", "RGB", "RGB %", "HSL", "YCbCr"}));
    // Index 4 in the titles above is "RGB %", so the store switches to rgbPercent and the button
    // title follows.
    selection->picker()->select(4);
    EXPECT_EQ(store.colorFormat.get(), ColorFormatType::rgbPercent);
    EXPECT_EQ(buttons->formatTitle(), "RGB %");
    store.colorFormat = ColorFormatType::hsl; // from the keyboard
    // The picker follows the store: HSL is index 5 in the same list.
    EXPECT_EQ(selection->picker()->selectedIndex(), 5);

    // A press adds exactly one colour to the first palette, at its front, and that colour equals
    // the store's current colour.
    const std::size_t before = store.palettes->front()->colors->size();
    buttons->addButton()->tap();
    ASSERT_EQ(store.palettes->front()->colors->size(), before + 1);
    EXPECT_EQ(store.palettes->front()->colors->front(), store.color().get());
}

// The add button shows the colour it would add; where no colour can be read it shows the unknown
// pattern, never black, and a press adds nothing.
TEST(LensTouchBarView, TheAddButtonShowsAnUnknownColourAsTheUnknownPatternAndAddsNothing)
{
    OpenLens lens;
    auto& store = lens.store();
    // A button view built directly on the tool's store, with a callback that does nothing, and
    // hosted alone so its pixels can be read.
    auto* buttons = new ColorButtonView(lens.tool.store, [] {});
    test::ViewHost host(buttons);
    touchbar::Swatch* swatch = nullptr;
    // Keeps the first Swatch found among the add button's descendants.
    for (QWidget* child : buttons->addButton()->findChildren<QWidget*>())
        swatch = swatch ? swatch : dynamic_cast<touchbar::Swatch*>(child);
    ASSERT_NE(swatch, nullptr);
    // The 16-point square's top-left corner, and a pixel of each of the checker's two greys.
    const QPoint corner = swatch->mapTo(buttons, QPoint((swatch->width() - 16) / 2, (swatch->height() - 16) / 2));
    const auto at = [&](int x, int y) { return host.pixel(corner + QPoint(x, y)); };
    // While a colour is known, both sample points show the desk window's (10, 20, 30).
    EXPECT_TRUE(test::sameColor(at(1, 1), QColor(10, 20, 30)));
    EXPECT_TRUE(test::sameColor(at(5, 1), QColor(10, 20, 30)));

    // With window 5 gone and a transparent background there is nothing to read. runOnePass lets
    // the swatch take the new, empty colour.
    lens.desk.capture.removeWindow(5);
    lens.desk.capture.background = Qt::transparent;
    store.capture();
    test::runOnePass();
    EXPECT_FALSE(swatch->color());
    // The two sample points fall on the checker's two greys, 200 and 140.
    EXPECT_TRUE(test::sameColor(at(1, 1), QColor(200, 200, 200)));
    EXPECT_TRUE(test::sameColor(at(5, 1), QColor(140, 140, 140)));

    const std::size_t before = store.palettes->front()->colors->size();
    buttons->addButton()->tap();
    EXPECT_EQ(store.palettes->front()->colors->size(), before);
}
