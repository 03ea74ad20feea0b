/*
 * Renders FrameView into images and checks its tint, border, overlay and sheets against a plain
 * FrameStore and the shared Theme. The fixture sizes the view to 400×300 and draws it with its
 * children into a transparent premultiplied image, then converts to straight ARGB so pixel alpha
 * reads directly. Changes to the store's mode or visible dialog reach the child views only after
 * test::runOnePass; a sheet exists while the store names its dialog and is removed once it does
 * not.
 */
#include "tools/frame/FrameView.h"

#include "common/Theme.h"
#include "support/FakeCaptureDevices.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/GoldenGridView.h"
#include "tools/frame/GridView.h"
#include "tools/frame/ConfigureRecordingView.h"
#include "tools/frame/SavePresetView.h"
#include "tools/frame/ScreenRecorder.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

class FrameViewTest : public ::testing::Test {
protected:
    FrameViewTest() { view.resize(400, 300); }

    QImage render()
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::SharedSettings theme; // restores the theme's mode and colour
    FrameStore store;
    FrameView view{ViewEnvironment{&Theme::shared(), false, true}, store};
};

} // namespace

// Active, the one-pixel edge at x 0 and 399 and y 299 is the primary colour and x 1 already is
// not. Inactive with a thick border, the colour turns to secondaryControl.
TEST_F(FrameViewTest, AFaintTintAndABorderJustInsideTheEdgeInThePrimaryColourWhileActive)
{
    Theme::shared().setMode(InterfaceMode::light);
    const auto& colors = Theme::shared().color().get();
    store.isActive = true;
    QImage image = render();
    EXPECT_EQ(view.drawingColor(), colors.primary);
    EXPECT_EQ(image.pixel(0, 150), colors.primary.rgb());
    EXPECT_EQ(image.pixel(399, 150), colors.primary.rgb());
    EXPECT_EQ(image.pixel(200, 299), colors.primary.rgb());
    // Inside: the background colour at a tenth.
    const QColor inside = QColor::fromRgba(image.pixel(200, 150));
    // A tenth of full alpha is 255 / 10 = 25.5, so 26 with a tolerance of 1.
    EXPECT_NEAR(inside.alpha(), 26, 1);
    EXPECT_NE(image.pixel(1, 150), colors.primary.rgb());

    store.isActive = false;
    store.hasThickBorder = true;
    image = render();
    EXPECT_EQ(view.drawingColor(), colors.secondaryControl);
    for (int x : {0, 2, 4, 395, 399})
        EXPECT_EQ(image.pixel(x, 150), colors.secondaryControl.rgb()) << x;
    EXPECT_NEAR(qAlpha(image.pixel(5, 150)), 26, 1);
    // The thick stroke is 5 wide, centred on a rect inset by 2.5, so it covers x 0 to 4 and the
    // tint starts at x 5.
    EXPECT_EQ(view.borderRect(), QRectF(2.5, 2.5, 395, 295));
}

TEST_F(FrameViewTest, TheOverlayFollowsTheMode)
{
    view.show();
    EXPECT_TRUE(view.gridView()->isVisible());
    EXPECT_FALSE(view.goldenGridView()->isVisible());
    store.mode = FrameMode::goldenGrid;
    test::runOnePass();
    EXPECT_FALSE(view.gridView()->isVisible());
    EXPECT_TRUE(view.goldenGridView()->isVisible());
    // The golden grid fills the whole view rect.
    EXPECT_EQ(view.goldenGridView()->geometry(), view.rect());
}

// The sheet is window modal; closing it clears the store's dialog, and it is gone after the next
// pass, as it is when the store switches to another dialog.
TEST_F(FrameViewTest, TheSavePresetSheetShowsExactlyWhileTheStoreNamesIt)
{
    view.show();
    store.visibleDialog = VisibleDialogType::customPresetName;
    test::runOnePass();
    SavePresetSheet* sheet = view.savePresetSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

    // Closing the sheet by any means ends the dialog.
    sheet->close();
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);
    test::runOnePass();
    EXPECT_FALSE(view.savePresetSheet());

    store.visibleDialog = VisibleDialogType::customPresetName;
    test::runOnePass();
    ASSERT_TRUE(view.savePresetSheet());
    store.visibleDialog = VisibleDialogType::snapshotSaveFile;
    test::runOnePass();
    EXPECT_FALSE(view.savePresetSheet());
}

// A view given its own ScreenRecorder: while that recorder runs the tint is fully clear, but the
// border keeps the colour read before the start; after finishing, the tint is back near 26.
TEST_F(FrameViewTest, WhileRecordingTheTintIsClearAndTheBorderStays)
{
    test::FakeCaptureDevices devices;
    test::FakeAlert alert;
    test::FakeWorkspace workspace;
    QTemporaryDir folder;
    ScreenRecorder recorder;
    FrameView recorded{ViewEnvironment{&Theme::shared(), false, true}, store, nullptr, &recorder};
    recorded.resize(400, 300);
    const auto render = [&] {
        QImage image(recorded.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        recorded.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const QRgb border = recorded.drawingColor().rgb();

    ScreenRecorder::Configuration config;
    config.displayID = 1;
    config.frame = Rect(0, 0, 400, 300);
    config.url = QUrl::fromLocalFile(folder.filePath("movie.mov"));
    config.openRecording = false;
    recorder.start(config, nullptr);
    QImage image = render();
    EXPECT_EQ(qAlpha(image.pixel(200, 150)), 0);
    EXPECT_EQ(image.pixel(0, 150), border);

    recorder.finish(std::nullopt);
    image = render();
    EXPECT_NEAR(qAlpha(image.pixel(200, 150)), 26, 1);
    // Waiting for the single device report lets the finish complete before the fakes and the
    // folder go out of scope.
    test::runUntil([&] { return devices.reports == 1; });
}

// Stdout capture starts before the dialog is named, so the output holds one line per change of the
// sheet: true when it appears, false after it closes. The preset sheet stays absent while this one
// shows.
TEST_F(FrameViewTest, TheRecordingOptionsSheetShowsExactlyWhileTheStoreNamesItAndSaysSo)
{
    view.show();
    testing::internal::CaptureStdout();
    store.visibleDialog = VisibleDialogType::recordingConfigurator;
    test::runOnePass();
    ConfigureRecordingSheet* sheet = view.configureRecordingSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(view.savePresetSheet());

    // Closing the sheet by any means ends the dialog.
    sheet->close();
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);
    test::runOnePass();
    EXPECT_FALSE(view.configureRecordingSheet());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "true\nfalse\n");
}
