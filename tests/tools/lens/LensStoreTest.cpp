#include "tools/lens/LensStore.h"

#include "services/ColorTexts.h"
#include "services/ScreenService.h"
#include "services/VisionService.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace solvandra;

namespace {

using Keys = LensStore::Keys;

QString rawStored(const test::ScopedSettings& settings, const QString& key)
{
    UserDefaults::standard().synchronize();
    return QSettings(settings.path(), QSettings::IniFormat).value(key).toString();
}

void storeRaw(const QString& key, const QString& text) { UserDefaults::standard().set(key, text); }

QString hexOf(const Color& color) { return hexString(color); }

// The options of the capture requests that are not one-pixel colour reads.
std::vector<std::uint32_t> imageRequestOptions(const test::FakeWindowCapture& capture)
{
    std::vector<std::uint32_t> options;
    for (const auto& request : capture.requests) {
        if (!(request.rect.width() == 1 && request.rect.height() == 1))
            options.push_back(request.imageOptions);
    }
    return options;
}

} // namespace

TEST(LensStore, SavedSettingsHaveTheirStoredForms)
{
    test::LensDesk desk;
    {
        LensStore store;
        store.save();
    }
    const auto& s = desk.settings;
    EXPECT_EQ(rawStored(s, "lens.size"), "[400,300]");
    EXPECT_EQ(rawStored(s, "lens.colorFormat"), "\"hex\"");
    EXPECT_EQ(rawStored(s, "lens.visionType"), "\"normal\"");
    EXPECT_EQ(rawStored(s, "lens.colorSpace"), "\"srgb\"");
    EXPECT_EQ(rawStored(s, "lens.overlayType"), "\"all\"");
    EXPECT_EQ(rawStored(s, "lens.backgroundColor"), "#999999");
    EXPECT_EQ(rawStored(s, "lens.palettes"), R"([{"colors":[],"name":"Default"}])");
    EXPECT_EQ(rawStored(s, "lens.selectedPalette"), "0");
    EXPECT_EQ(rawStored(s, "lens.zoom"), "1");
    for (const char* key : {"lens.pixelGrid", "lens.crosshair", "lens.contrastChecker"})
        EXPECT_EQ(rawStored(s, key), "true") << key;
    EXPECT_EQ(rawStored(s, "lens.retinaPixels"), "false");
}

TEST(LensStore, ChangedSettingsAreReadBackByTheNextLens)
{
    test::LensDesk desk;
    {
        LensStore store;
        store.size = Size{520, 410};
        store.zoom = 6.5;
        store.colorFormat = ColorFormatType::hsl;
        store.visionType = VisionSimulationType::dueteranopia;
        store.colorSpace = ColorSpaceType::adobe;
        store.overlayType = OverlayType::color;
        store.hasPixelGrid = false;
        store.showAsRetinaPixels = true;
        store.backgroundColor = Color::calibrated(1, 0.5, 0);
        store.palettes->front()->add(Color::calibrated(0.2, 0.2, 0.2));
        store.save();
    }
    EXPECT_EQ(rawStored(desk.settings, "lens.visionType"), "\"dueteranopia\"");
    // Components written as whole parts of 255 times the component: 0.5 gives 7F.
    EXPECT_EQ(rawStored(desk.settings, "lens.backgroundColor"), "#FF7F00");
    LensStore next;
    EXPECT_EQ(next.size.get(), (Size{520, 410}));
    EXPECT_EQ(next.zoom.get(), 6.5);
    EXPECT_EQ(next.colorFormat.get(), ColorFormatType::hsl);
    EXPECT_EQ(next.visionType.get(), VisionSimulationType::dueteranopia);
    EXPECT_EQ(next.colorSpace.get(), ColorSpaceType::adobe);
    EXPECT_EQ(next.overlayType.get(), OverlayType::color);
    EXPECT_FALSE(next.hasPixelGrid.get());
    EXPECT_TRUE(next.showAsRetinaPixels.get());
    EXPECT_EQ(hexOf(next.backgroundColor.get()), "FF7F00");
    ASSERT_EQ(next.palettes->size(), 1u);
    EXPECT_EQ(next.palettes->front()->record().colors, (std::vector<std::string>{"#333333"}));
}

TEST(LensStore, DamagedStoredValuesAreKeptInRangeSoCaptureNeverDividesByZero)
{
    struct Case {
        const char* zoom;
        double expectedZoom;
        const char* size;
        Size expectedSize;
        const char* background;
        const char* expectedBackground;
    };
    const Case cases[] = {
        {"0", 1, "[10,5]", {256, 256}, "purple", "999999"},
        {"-3", 1, "[1000,20]", {1000, 256}, "#12345", "999999"},
        {"1000", 64, "[null,300]", {400, 300}, "#GGGGGG", "999999"},
        {"nan", 1, "not json", {400, 300}, "", "999999"},
        {"inf", 1, "[1e400,300]", {400, 300}, "#00ff80", "00FF80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        test::LensDesk desk;
        storeRaw("lens.zoom", c.zoom);
        storeRaw("lens.size", c.size);
        storeRaw("lens.backgroundColor", c.background);
        LensStore store;
        EXPECT_EQ(store.zoom.get(), c.expectedZoom);
        EXPECT_EQ(store.size.get(), c.expectedSize);
        EXPECT_EQ(hexOf(store.backgroundColor.get()), c.expectedBackground);
        // The capture takes the kept values.
        auto window = desk.lensWindow();
        store.window = window;
        store.capture();
        ASSERT_FALSE(desk.capture.requests.empty());
        EXPECT_TRUE(store.image()->has_value());
    }
}

TEST(LensStore, UnreadablePalettesGiveTheDefaultPaletteAndBadColoursAreLeftOut)
{
    test::LensDesk desk;
    storeRaw("lens.palettes", R"([{"name":"Mine"}])");
    {
        LensStore store;
        ASSERT_EQ(store.palettes->size(), 1u);
        EXPECT_EQ(store.palettes->front()->name.get(), "Default");
        EXPECT_TRUE(store.palettes->front()->colors->empty());
    }
    storeRaw("lens.palettes", R"([{"name":"Mine","colors":["#112233","blue","#44556677","#AABBCC"]},{"name":"","colors":[]}])");
    LensStore store;
    ASSERT_EQ(store.palettes->size(), 2u);
    EXPECT_EQ(store.palettes->at(0)->record(), (PaletteRecord{"Mine", {"#112233", "#AABBCC"}}));
    EXPECT_EQ(store.palettes->at(1)->record(), (PaletteRecord{"", {}}));
}

TEST(LensStore, AtCreationTheCentreIsTheMouseAndTheContrastIsGradedForBlack)
{
    test::LensDesk desk;
    desk.pointer.location = {12.5, 792.8};
    LensStore store;
    EXPECT_EQ(store.location().get(), (Point{12.5, 792.8}));
    // Whole points from the screen's top-left corner, y down.
    EXPECT_EQ(store.relativeLocation().get(), (Point{12, 7}));
    EXPECT_EQ(store.color().get(), ScreenService::fallbackPixelColor());
    EXPECT_EQ(store.contrastLevel()->grade(), ConformanceLevel::Grade::aaa);
    EXPECT_NEAR(store.contrastLevel()->value(), 7.37, 0.01);
    // No window yet: nothing captured.
    EXPECT_TRUE(desk.capture.requests.empty());
    EXPECT_FALSE(store.image()->has_value());
}

TEST(LensStore, APointOnNoScreenHasNoRelativeLocationAndASecondScreenCountsFromItsTopLeft)
{
    test::LensDesk desk;
    desk.screens.set({test::FakeScreens::screen(Rect(0, 0, 1280, 800)), test::FakeScreens::screen(Rect(1280, 200, 1024, 768))});
    LensStore store;
    store.setLocation({5000, 5000});
    EXPECT_EQ(store.relativeLocation().get(), ScreenService::noLocation);
    store.setLocation({1300.7, 900.2});
    EXPECT_EQ(store.relativeLocation().get(), (Point{20, 67}));
}

TEST(LensStore, CaptureAsksForTheScreenBelowTheLensWindowAroundTheCentre)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(600, 300, 200, 200), QColor(0x33, 0x66, 0xCC));
    LensStore store;
    store.setLocation({700, 400});
    store.zoom = 2;
    auto window = desk.lensWindow(Rect(650, 350, 400, 300)); // over the centre: never seen
    store.window = window;
    desk.capture.requests.clear();
    store.capture();

    ASSERT_EQ(desk.capture.requests.size(), 2u);
    const auto& image = desk.capture.requests[0];
    EXPECT_EQ(image.windowId, 77u);
    EXPECT_EQ(image.windowOptions, WindowListOption::onScreenBelowWindow);
    EXPECT_EQ(image.imageOptions, 18u); // opaque, nominal resolution at zoom 2
    // 400 x 300 points at zoom 2: 201 x 151 captured points around (700, 800 − 400).
    EXPECT_EQ(image.rect, Rect(600, 325, 201, 151));
    EXPECT_EQ(desk.capture.requests[1].windowId, 77u);

    ASSERT_TRUE(store.image()->has_value());
    EXPECT_EQ(store.image()->value().size(), (Size{402, 302}));
    EXPECT_EQ(store.image()->value().zoom(), 2);
    EXPECT_EQ(store.color()->space(), Color::Space::sRGB);
    EXPECT_EQ(hexOf(store.color().get()), "3366CC");
}

TEST(LensStore, ImageOptionsAskForBestResolutionAtZoomOneOrForRetinaPixels)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    desk.capture.requests.clear();
    store.zoom = 1;
    store.zoom = 2;
    store.showAsRetinaPixels = true;
    store.zoom = 2;
    store.showAsRetinaPixels = false;
    store.zoom = 2.9; // the whole part is the zoom; 2.9 is not 1
    EXPECT_EQ(imageRequestOptions(desk.capture), (std::vector<std::uint32_t>{10, 18, 10, 18}));
    EXPECT_EQ(desk.capture.requests.back().rect.width(), 1); // the colour read follows each image
}

TEST(LensStore, EveryAssignmentOfZoomOrLocationCapturesEvenAnEqualOneAndWhileFrozen)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    desk.capture.requests.clear();
    store.zoom = store.zoom.get();
    EXPECT_EQ(imageRequestOptions(desk.capture).size(), 1u);
    store.isFrozen = true;
    store.zoom = 5;
    store.setLocation({300, 300});
    EXPECT_EQ(imageRequestOptions(desk.capture).size(), 3u);
    // The capture used the new values, not the ones the properties held while they were announced.
    EXPECT_EQ(desk.capture.requests.back().rect.minX(), 300);
}

TEST(LensStore, ACaptureOffEveryScreenLeavesNoImageAndOpaqueBlack)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), Qt::red);
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    store.capture();
    EXPECT_EQ(hexOf(store.color().get()), "FF0000");
    store.setLocation({-5000, 100}); // off every screen
    EXPECT_FALSE(store.image()->has_value());
    EXPECT_EQ(store.color().get(), ScreenService::fallbackPixelColor());
}

TEST(LensStore, AVisionSimulationChangesTheColourButNotTheImage)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(200, 40, 40));
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    store.visionType = VisionSimulationType::protanopia;
    store.capture();
    const auto expected = VisionService::simulate({200 / 255.f, 40 / 255.f, 40 / 255.f}, VisionSimulationType::protanopia);
    EXPECT_EQ(store.color().get(), Color::sRGB(expected[0], expected[1], expected[2], 1));
    ASSERT_TRUE(store.image()->has_value());
    EXPECT_EQ(store.image()->value().captured().pixel(3, 3), qRgb(200, 40, 40));

    // The snapshot shows the picture as the lens does: magnified, through the filter.
    const auto snapshot = store.snapshotImage();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->size(), QSize(400, 300));
    const QImage filtered = VisionService::shared().filter(VisionSimulationType::protanopia)->apply(store.image()->value().captured());
    EXPECT_EQ(snapshot->pixel(10, 10), filtered.pixel(10, 10));
    EXPECT_NE(snapshot->pixel(10, 10), qRgb(200, 40, 40));
}

TEST(LensStore, TheContrastFollowsEveryNewColourAndANewBackgroundOnlyWithTheNextCapture)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), Qt::white);
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    store.capture();
    EXPECT_EQ(store.contrastLevel()->grade(), ConformanceLevel::Grade::fail); // white on #999999
    store.backgroundColor = Color::calibrated(0, 0, 0);
    EXPECT_EQ(store.contrastLevel()->grade(), ConformanceLevel::Grade::fail);
    store.capture();
    EXPECT_EQ(store.contrastLevel()->grade(), ConformanceLevel::Grade::aaa);
    EXPECT_NEAR(store.contrastLevel()->value(), 21, 1e-9);
}

TEST(LensStore, TheTimerCapturesFifteenTimesASecondButNotWhileFrozen)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    desk.capture.requests.clear();
    ASSERT_TRUE(test::runUntil([&] { return imageRequestOptions(desk.capture).size() >= 3; }, 3000));

    // A frozen tick does nothing; an unfrozen one captures.
    store.isFrozen = true;
    desk.capture.requests.clear();
    store.captureTick();
    EXPECT_TRUE(desk.capture.requests.empty());
    // A second, live lens as the sentinel: once it has seen three ticks, so has the frozen one.
    LensStore live;
    auto liveWindow = std::make_shared<test::FakeWindowHandle>(88);
    desk.capture.addWindow(88, Rect(0, 0, 10, 10), Qt::white);
    live.window = liveWindow;
    const auto liveCaptures = [&] {
        return std::count_if(desk.capture.requests.begin(), desk.capture.requests.end(),
                             [](const auto& r) { return r.windowId == 88 && r.rect.width() > 1; });
    };
    desk.capture.requests.clear();
    ASSERT_TRUE(test::runUntil([&] { return liveCaptures() >= 3; }, 3000));
    EXPECT_EQ(std::count_if(desk.capture.requests.begin(), desk.capture.requests.end(),
                            [](const auto& r) { return r.windowId == 77; }),
              0);
    store.isFrozen = false;
    store.captureTick();
    EXPECT_FALSE(desk.capture.requests.empty());
}

TEST(LensStore, TheCentreFollowsTheMouseOnlyWhileTrackingAndNotFrozen)
{
    test::LensDesk desk;
    LensStore store;
    desk.pointer.move({200, 250});
    EXPECT_EQ(store.location().get(), (Point{200, 250}));
    desk.pointer.move({210, 260}, true); // over one of our own windows
    EXPECT_EQ(store.location().get(), (Point{210, 260}));
    store.trackMouse = false;
    desk.pointer.move({300, 300});
    EXPECT_EQ(store.location().get(), (Point{210, 260}));
    store.trackMouse = true;
    store.isFrozen = true;
    desk.pointer.move({310, 310});
    EXPECT_EQ(store.location().get(), (Point{210, 260}));
}

TEST(LensStore, ASizeChangeResizesTheWindowAtItsOriginAndSelectionModeTakesTheWindowsDrags)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow(Rect(100, 120, 400, 300));
    store.window = window;
    store.size = Size{500, 350};
    EXPECT_EQ(window->frame(), Rect(100, 120, 500, 350));
    EXPECT_TRUE(window->displayed);

    store.isSelectingPixels = true;
    EXPECT_FALSE(window->movable);
    store.selectPixels({203, 149}, {203, 149});
    ASSERT_TRUE(store.selection().get());
    store.isSelectingPixels = true; // turning it on again keeps the selection
    EXPECT_TRUE(store.selection().get());
    store.isSelectingPixels = false;
    EXPECT_TRUE(window->movable);
    EXPECT_FALSE(store.selection().get());
}

TEST(LensStore, ResetKeepsRetinaPixelsAndResetSettingsWritesEveryDefault)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow(Rect(100, 120, 500, 400));
    store.window = window;
    store.zoom = 9;
    store.size = Size{500, 400};
    store.showAsRetinaPixels = true;
    store.isFrozen = true;
    store.trackMouse = false;
    store.isSelectingPixels = true;
    store.hasCrosshair = false;
    store.overlayType = OverlayType::none;
    store.hasContrastChecker = false;
    store.backgroundColor = Color::calibrated(1, 0, 0);
    store.palettes->front()->add(Color::calibrated(1, 1, 0));
    desk.pointer.location = {333, 444};

    store.reset();
    EXPECT_EQ(store.location().get(), (Point{333, 444}));
    EXPECT_EQ(store.zoom.get(), 1);
    EXPECT_EQ(store.size.get(), (Size{400, 300}));
    EXPECT_EQ(window->frame(), Rect(100, 120, 400, 300));
    EXPECT_TRUE(store.showAsRetinaPixels.get());
    EXPECT_FALSE(store.isFrozen.get());
    EXPECT_TRUE(store.trackMouse.get());
    EXPECT_FALSE(store.isSelectingPixels.get());
    EXPECT_TRUE(window->movable);
    EXPECT_TRUE(store.hasCrosshair.get());
    EXPECT_EQ(store.overlayType.get(), OverlayType::all);
    EXPECT_TRUE(store.hasContrastChecker.get());
    EXPECT_EQ(hexOf(store.backgroundColor.get()), "999999");
    ASSERT_EQ(store.palettes->size(), 1u);
    EXPECT_TRUE(store.palettes->front()->colors->empty());
    store.save();
    EXPECT_EQ(rawStored(desk.settings, "lens.retinaPixels"), "true");

    LensStore::resetSettings();
    EXPECT_EQ(rawStored(desk.settings, "lens.retinaPixels"), "false");
    EXPECT_EQ(rawStored(desk.settings, "lens.size"), "[400,300]");
    EXPECT_EQ(rawStored(desk.settings, "lens.overlayType"), "\"all\"");
}

TEST(LensStore, AfterTeardownNothingCapturesAnyMore)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    store.capture();
    ASSERT_TRUE(store.image()->has_value());
    store.teardown();
    EXPECT_FALSE(store.image()->has_value());
    EXPECT_TRUE(store.window.expired());
    EXPECT_TRUE(desk.pointer.global.empty());
    desk.capture.requests.clear();
    store.zoom = 3;
    desk.pointer.move({10, 10});
    store.captureTick();
    EXPECT_TRUE(desk.capture.requests.empty());
    EXPECT_NE(store.location().get(), (Point{10, 10}));
}

TEST(LensStore, ADroppedStoreSaysSo)
{
    test::LensDesk desk;
    std::ostringstream captured;
    auto* old = std::cout.rdbuf(captured.rdbuf());
    { LensStore store; }
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), "deinit: solvandra::LensStore\n");
}

TEST(LensStore, SelectedPixelsAreOffsetsFromTheCentrePixel)
{
    test::LensDesk desk;
    LensStore store;
    store.zoom = 8; // 400 x 300 lens: the centre pixel is centred on (200, 150)
    store.selectPixels({203, 149}, {203, 149});
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{0, 0}, {0, 0}}));
    store.selectPixels({203, 149}, {210, 168});
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{0, 0}, {1, 2}}));
    // The edge between two pixels belongs to the one farther from the centre.
    store.selectPixels({204, 146}, {196, 154});
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{1, -1}, {-1, 1}}));
    store.selectPixels({212, 150}, {188.5, 150});
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{2, 0}, {-1, 0}}));

    store.selectPixels({192, 142}, {208, 158}); // (−1, −1) to (1, 1)
    EXPECT_EQ(store.selectionRect(), Rect(188, 138, 24, 24));
    store.zoom = 10; // the same pixels, larger
    EXPECT_EQ(store.selectionRect(), Rect(185, 135, 30, 30));
}
