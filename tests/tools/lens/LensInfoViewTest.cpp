/*
 * Checks the lens info panel built on a shared store. It covers the static texts for position,
 * size, zoom and contrast ratio, the labels and pickers that mirror the store, and the snapshot
 * button. Each test changes the store and reads the panel only after one pass of the run loop, so
 * that updates queued from the store have been delivered. Pickers work both ways: choosing an item
 * writes the store, and a value set on the store selects the matching item.
 */
#include "tools/lens/LensInfoView.h"

#include "common/ImageButton.h"
#include "common/Theme.h"
#include "services/ColorFormatType.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "tools/lens/LensStore.h"
#include "tools/lens/ZoomBar.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// The desk is the first member, so it is in place before the member initializer makes the store,
// and the view is then built on that store.
struct InfoOnDesk {
    InfoOnDesk()
    {
        view = new LensInfoView(store);
        host = std::make_unique<test::ViewHost>(view);
    }
    // One pass of the run loop, to deliver the updates the view gets from the store.
    void settle() { test::runOnePass(); }

    test::LensDesk desk;
    std::shared_ptr<LensStore> store = std::make_shared<LensStore>();
    LensInfoView* view = nullptr;
    std::unique_ptr<test::ViewHost> host;
};

} // namespace

TEST(LensInfoView, TextsOfPositionSizeZoomAndRatio)
{
    // Locations round to the nearest whole point, halves upward: 12.5 gives 13 and 0.5 gives 1,
    // while 7.2 gives 7.
    EXPECT_EQ(LensInfoView::locationText({12.5, 7.2}), "(13, 7)px");
    EXPECT_EQ(LensInfoView::locationText({0.5, 1.5}), "(1, 2)px");
    EXPECT_EQ(LensInfoView::locationText({2.4, 0}), "(2, 0)px");
    EXPECT_EQ(LensInfoView::locationText({-999, 0}), "(-999, 0)px");
    // (−999, −999) gives no text, while a single coordinate of −999 still does.
    EXPECT_FALSE(LensInfoView::locationText({-999, -999}));
    EXPECT_EQ(LensInfoView::sizeText({400, 300}), "400 X 300");
    // Sizes and zooms drop their fractions: 400.9 gives 400, 2.7 gives 2 and 63.99 gives 63.
    EXPECT_EQ(LensInfoView::sizeText({400.9, 300.2}), "400 X 300");
    EXPECT_EQ(LensInfoView::zoomText(1), "1X");
    EXPECT_EQ(LensInfoView::zoomText(2.7), "2X");
    EXPECT_EQ(LensInfoView::zoomText(63.99), "63X");
    EXPECT_EQ(LensInfoView::zoomText(64), "64X");
    // Ratios have two decimals, in parentheses.
    EXPECT_EQ(LensInfoView::ratioText(4.5), "(4.50)");
    EXPECT_EQ(LensInfoView::ratioText(21), "(21.00)");
}

TEST(LensInfoView, ThePanelShowsTheStoreAndOutsideBoundsInTheInactiveColour)
{
    InfoOnDesk info;
    auto& store = *info.store;
    // On the 1280 x 800 screen, y counts down from the top: 800 − 792.8 = 7.2 shows as 7.
    store.setLocation({13, 792.8});
    store.zoom = 63.99;
    info.settle();
    EXPECT_EQ(info.view->locationLabel()->text(), "(13, 7)px");
    EXPECT_EQ(info.view->zoomLabel()->text(), "63X");
    // 400 X 300 is the default lens size.
    EXPECT_EQ(info.view->sizeLabel()->text(), "400 X 300");
    EXPECT_TRUE(info.view->locationLabel()->font().bold());
    EXPECT_TRUE(info.view->zoomLabel()->font().bold());

    // A point on no screen shows as Outside Bounds, in the theme's inactive text colour.
    store.setLocation({-4000, -4000});
    info.settle();
    EXPECT_EQ(info.view->locationLabel()->text(), "Outside Bounds");
    EXPECT_EQ(info.view->locationLabel()->palette().color(QPalette::WindowText), Theme::shared().color()->inactiveText);
}

TEST(LensInfoView, TheContrastRowGradesTheColourOnTheBackgroundAndNeverAnUnknownColour)
{
    InfoOnDesk info;
    auto& store = *info.store;
    info.desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(0, 0, 0));
    auto window = info.desk.lensWindow();
    store.window = window;
    store.backgroundColor = Color::calibrated(0, 0, 0);
    store.colorFormat = ColorFormatType::rgb;
    store.capture(); // black on black: equal colours fail
    info.settle();
    EXPECT_TRUE(info.view->contrastRow()->isVisible());
    // The background is written in the store's rgb format.
    EXPECT_EQ(info.view->backgroundText()->text(), "rgb(0, 0, 0)");
    EXPECT_EQ(info.view->levelLabel()->text(), "Fail");
    EXPECT_EQ(info.view->ratioLabel()->text(), "(1.00)");
    EXPECT_TRUE(info.view->ratioLabel()->isVisible());

    // Nothing readable below the centre: the colour is unknown, and so is its contrast (black's
    // grade, shown before, was a guess the user could take for a reading).
    info.desk.capture.removeWindow(5);
    info.desk.capture.background = Qt::transparent;
    // With white as the background, a colour wrongly taken as black would grade AAA here, so any
    // grade shown would be visible.
    store.backgroundColor = Color::calibrated(1, 1, 1);
    store.capture();
    info.settle();
    EXPECT_EQ(info.view->backgroundText()->text(), "rgb(255, 255, 255)");
    // The grade turns into a placeholder, and the ratio label is hidden.
    EXPECT_EQ(info.view->levelLabel()->text(), QStringLiteral("\u2014"));
    EXPECT_FALSE(info.view->ratioLabel()->isVisible());
    // The format picker shows the same placeholder as its current text while there is no colour.
    EXPECT_EQ(info.view->formatPicker()->currentText(), QStringLiteral("\u2014"));

    info.desk.capture.background = QColor(0, 0, 0);
    // Black is read under the centre on the white background: ratio 21, grade AAA.
    store.capture();
    info.settle();
    EXPECT_EQ(info.view->levelLabel()->text(), "AAA");
    EXPECT_EQ(info.view->ratioLabel()->text(), "(21.00)");
    EXPECT_TRUE(info.view->ratioLabel()->isVisible());
    // The panel height with the contrast row, compared once the checker is off.
    const int withRow = info.view->sizeHint().height();

    store.hasContrastChecker = false;
    info.settle();
    EXPECT_FALSE(info.view->contrastRow()->isVisible());
    EXPECT_LT(info.view->sizeHint().height(), withRow);
}

TEST(LensInfoView, PickersShowTheColourInEveryFormatWriteTheStoreAndNeverTakeTheFocus)
{
    InfoOnDesk info;
    info.desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(0x33, 0x66, 0xCC));
    auto window = info.desk.lensWindow();
    auto& store = *info.store;
    store.window = window;
    store.capture();
    info.settle();
    QComboBox* formats = info.view->formatPicker();
    // Seven formats, each item showing the current colour in that format: item 0 is #3366CC, item
    // 1 is the same without the #, item 3 is rgb.
    ASSERT_EQ(formats->count(), 7);
    EXPECT_EQ(formats->currentText(), "#3366CC");
    EXPECT_EQ(formats->itemText(1), "3366CC");
    EXPECT_EQ(formats->itemText(3), "rgb(51, 102, 204)");
    EXPECT_EQ(info.view->colorSpacePicker()->itemText(1), "sRGB");
    // The default colour space, srgb, is item 1.
    EXPECT_EQ(info.view->colorSpacePicker()->currentIndex(), 1);
    EXPECT_EQ(info.view->visionPicker()->count(), 9);
    for (QComboBox* picker : {formats, info.view->colorSpacePicker(), info.view->visionPicker()})
        EXPECT_EQ(picker->focusPolicy(), Qt::NoFocus);

    // Choosing items writes the store without any notice, unlike the shortcut cycles.
    const int notices = Notifier::shared().shownCount();
    // Format item 5 is hsl, vision item 4 is dueteranopia and colour space item 2 is adobe.
    formats->setCurrentIndex(5);
    EXPECT_EQ(store.colorFormat.get(), ColorFormatType::hsl);
    info.view->visionPicker()->setCurrentIndex(4);
    EXPECT_EQ(store.visionType.get(), VisionSimulationType::dueteranopia);
    info.view->colorSpacePicker()->setCurrentIndex(2);
    EXPECT_EQ(store.colorSpace.get(), ColorSpaceType::adobe);
    EXPECT_EQ(Notifier::shared().shownCount(), notices);
    // And back: the store's value selects the item.
    store.colorFormat = ColorFormatType::plainHex;
    info.settle();
    // plainHex is item 1.
    EXPECT_EQ(formats->currentIndex(), 1);
}

TEST(LensInfoView, TheSnapshotButtonCopiesTheLens)
{
    InfoOnDesk info;
    info.desk.addWindow(5, Rect(0, 0, 1280, 800), Qt::green);
    auto window = info.desk.lensWindow();
    info.store->window = window;
    info.store->capture();
    // A click at (5, 5) inside the button is enough to put an image on the pasteboard.
    test::click(info.view->snapshotButton(), QPoint(5, 5));
    EXPECT_FALSE(info.desk.pasteboard.image().isNull());
}
