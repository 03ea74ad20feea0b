/*
 * Exercises the lens store on the fake desk. It covers the settings the store saves and reads
 * back, including damaged forms; where the centre comes from; how each capture is requested and
 * what image, colour and contrast grade it yields; the capture timer and its pauses; pixel
 * selection, reset and teardown; and palette operations with import and export. Captures are
 * observed through the fake capture's list of requests, where one-pixel requests are colour reads
 * and all others are the magnified image. Settings are checked in raw stored form, by flushing the
 * defaults and reading the file again.
 */
#include "tools/lens/LensStore.h"

#include "tools/lens/palettes/AutoPalette.h"
#include "tools/lens/palettes/AutoPaletteWindow.h"
#include "tools/lens/palettes/PaletteSerializer.h"
#include "base/RepeatingTimer.h"
#include "services/ColorTexts.h"
#include "support/ColorTesting.h"
#include "services/ScreenService.h"
#include "services/VisionService.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

using namespace solvandra;

namespace {

using Keys = LensStore::Keys;

// The shared defaults are flushed first, because the file is read again through a second QSettings
// on the same path; the stored text is returned as it stands.
QString rawStored(const test::ScopedSettings& settings, const QString& key)
{
    UserDefaults::standard().synchronize();
    return QSettings(settings.path(), QSettings::IniFormat).value(key).toString();
}

// Writes text under a key as if saved earlier, for the next store to read when it is constructed.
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
        // Saved and dropped inside the block, so the file holds exactly the values a fresh store
        // starts from.
        LensStore store;
        store.save();
    }
    const auto& s = desk.settings;
    // The size is a JSON array, enums are quoted JSON strings, the colour is a # and six hex
    // digits, and booleans are true or false.
    EXPECT_EQ(rawStored(s, "lens.size"), "[400,300]");
    EXPECT_EQ(rawStored(s, "lens.colorFormat"), "\"hex\"");
    EXPECT_EQ(rawStored(s, "lens.visionType"), "\"normal\"");
    EXPECT_EQ(rawStored(s, "lens.colorSpace"), "\"srgb\"");
    EXPECT_EQ(rawStored(s, "lens.overlayType"), "\"all\"");
    EXPECT_EQ(rawStored(s, "lens.backgroundColor"), "#999999");
    // The default palette list is one empty palette named Default.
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
        // 0.2 times 255 is 51, so this colour is stored as #333333 below.
        store.palettes->front()->add(Color::calibrated(0.2, 0.2, 0.2));
        store.save();
    }
    EXPECT_EQ(rawStored(desk.settings, "lens.visionType"), "\"dueteranopia\"");
    // Components written as whole parts of 255 times the component: 0.5 gives 7F.
    EXPECT_EQ(rawStored(desk.settings, "lens.backgroundColor"), "#FF7F00");
    // A new store, made after the first was dropped, reads every changed value from the settings.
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
    // Each case writes a raw zoom, size and background and expects the store to keep them in
    // range. Zoom stays between 1 and 64, with 0, negatives, nan and inf taken as 1. Each side of
    // the size is at least 256, and unreadable or oversized sizes become 400 x 300. A background
    // that is not # and six hex digits becomes 999999, while lower case is accepted.
    const Case cases[] = {
        {"0", 1, "[10,5]", {256, 256}, "purple", "999999"},
        {"-3", 1, "[1000,20]", {1000, 256}, "#12345", "999999"},
        {"1000", 64, "[null,300]", {400, 300}, "#GGGGGG", "999999"},
        {"nan", 1, "not json", {400, 300}, "", "999999"},
        {"inf", 1, "[1e400,300]", {400, 300}, "#00ff80", "00FF80"},
        // Far beyond the 1280 x 800 screen: no window of gigabytes captured fifteen times a second.
        {"2", 2, "[100000,100000]", {400, 300}, "#000000", "000000"},
        {"2", 2, "[32767,300]", {400, 300}, "#000000", "000000"},
        {"2", 2, "[2560,1600]", {2560, 1600}, "#000000", "000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        // A fresh desk for each case.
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
        // The capture then runs on the kept zoom and size and must produce an image.
        store.capture();
        ASSERT_FALSE(desk.capture.requests.empty());
        EXPECT_TRUE(store.image()->has_value());
    }
}

TEST(LensStore, UnreadablePalettesGiveTheDefaultPaletteAndBadColoursAreLeftOut)
{
    test::LensDesk desk;
    // A palette without a colours field cannot be read, so the whole list gives way to the
    // default.
    storeRaw("lens.palettes", R"([{"name":"Mine"}])");
    {
        LensStore store;
        ASSERT_EQ(store.palettes->size(), 1u);
        EXPECT_EQ(store.palettes->front()->name.get(), "Default");
        EXPECT_TRUE(store.palettes->front()->colors->empty());
    }
    // An empty list would leave nothing to add colours to; a selection past the end names none.
    storeRaw("lens.palettes", "[]");
    storeRaw("lens.selectedPalette", "3");
    {
        LensStore store;
        ASSERT_EQ(store.palettes->size(), 1u);
        EXPECT_EQ(store.palettes->front()->name.get(), "Default");
        EXPECT_EQ(store.selectedPalette.get(), 0);
    }
    storeRaw(
        "lens.palettes",
        R"([{"name":"Mine","colors":["#112233","blue","#44556677","#GG0000","#FFF","FF7F00","#AABBCC"]},{"name":"","colors":[]}])");
    storeRaw("lens.selectedPalette", "1");
    LensStore store;
    ASSERT_EQ(store.palettes->size(), 2u);
    EXPECT_EQ(store.palettes->at(0)->record(), (PaletteRecord{"Mine", {"#112233", "#FF7F00", "#AABBCC"}}));
    EXPECT_EQ(store.palettes->at(1)->record(), (PaletteRecord{"", {}}));
    // Selection 1 now names the second palette, so it stands.
    EXPECT_EQ(store.selectedPalette.get(), 1);
}

TEST(LensStore, AtCreationTheCentreIsTheMouseAndNoColourIsReadOrGraded)
{
    test::LensDesk desk;
    desk.pointer.location = {12.5, 792.8};
    LensStore store;
    // The centre keeps the pointer's fractions; the relative location below cuts them: x 12.5
    // gives 12, and y 800 − 792.8 = 7.2 gives 7.
    EXPECT_EQ(store.location().get(), (Point{12.5, 792.8}));
    // Whole points from the screen's top-left corner, y down.
    EXPECT_EQ(store.relativeLocation().get(), (Point{12, 7}));
    // Nothing read yet: no colour, so no grade (not black's).
    EXPECT_FALSE(store.color()->has_value());
    EXPECT_FALSE(store.contrastLevel()->has_value());
    // No window yet: nothing captured.
    EXPECT_TRUE(desk.capture.requests.empty());
    EXPECT_FALSE(store.image()->has_value());
}

TEST(LensStore, APointOnNoScreenHasNoRelativeLocationAndASecondScreenCountsFromItsTopLeft)
{
    test::LensDesk desk;
    desk.screens.set(
        {test::FakeScreens::screen(Rect(0, 0, 1280, 800)), test::FakeScreens::screen(Rect(1280, 200, 1024, 768))});
    LensStore store;
    // Beyond both screens, the relative location is the service's noLocation value.
    store.setLocation({5000, 5000});
    EXPECT_EQ(store.relativeLocation().get(), ScreenService::noLocation);
    store.setLocation({1300.7, 900.2});
    // The second screen's top is at 200 + 768 = 968 with y up, so (1300.7, 900.2) lies 20.7 across
    // and 67.8 down, cut to (20, 67).
    EXPECT_EQ(store.relativeLocation().get(), (Point{20, 67}));
}

TEST(LensStore, CaptureAsksForTheScreenBelowTheLensWindowAroundTheCentre)
{
    test::LensDesk desk;
    // A window of one colour around the centre at (700, 400).
    desk.addWindow(5, Rect(600, 300, 200, 200), QColor(0x33, 0x66, 0xCC));
    LensStore store;
    store.setLocation({700, 400});
    store.zoom = 2;
    auto window = desk.lensWindow(Rect(650, 350, 400, 300)); // over the centre: never seen
    store.window = window;
    desk.capture.requests.clear();
    store.capture();

    // One image request and one colour read, both made against the lens window, id 77, and taking
    // only what lies below it.
    ASSERT_EQ(desk.capture.requests.size(), 2u);
    // The image rect puts 200 x 150 points around the centre, with one point more each way: x from
    // 700 − 100 = 600, and y from 400 − 75 = 325.
    const auto& image = desk.capture.requests[0];
    EXPECT_EQ(image.windowId, 77u);
    EXPECT_EQ(image.windowOptions, WindowListOption::onScreenBelowWindow);
    EXPECT_EQ(image.imageOptions, 18u); // opaque, nominal resolution at zoom 2
    // 400 x 300 points at zoom 2: 201 x 151 captured points around (700, 800 − 400).
    EXPECT_EQ(image.rect, Rect(600, 325, 201, 151));
    EXPECT_EQ(desk.capture.requests[1].windowId, 77u);

    ASSERT_TRUE(store.image()->has_value());
    // The 201 x 151 captured points at zoom 2 give 402 x 302.
    EXPECT_EQ(store.image()->value().size(), (Size{402, 302}));
    EXPECT_EQ(store.image()->value().zoom(), 2);
    // The colour is read in sRGB, the default colour space.
    EXPECT_EQ(store.color().get()->space(), Color::Space::sRGB);
    EXPECT_EQ(test::hexText(store.color().get()), "3366CC");
}

TEST(LensStore, ImageOptionsAskForBestResolutionAtZoomOneOrForRetinaPixels)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    desk.capture.requests.clear();
    // Each zoom assignment captures, but the retina switch alone adds no image request: four zoom
    // assignments give exactly four.
    store.zoom = 1;
    store.zoom = 2;
    store.showAsRetinaPixels = true;
    store.zoom = 2;
    store.showAsRetinaPixels = false;
    store.zoom = 2.9; // the whole part is the zoom; 2.9 is not 1
    // Zoom 1 and retina pixels both give 10, the best resolution; zoom 2 and zoom 2.9 without
    // retina give 18.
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
    // Assigning the value the property already holds still captures once.
    store.zoom = store.zoom.get();
    EXPECT_EQ(imageRequestOptions(desk.capture).size(), 1u);
    // While frozen, direct assignments of zoom and location still capture, two more images in all.
    store.isFrozen = true;
    store.zoom = 5;
    store.setLocation({300, 300});
    EXPECT_EQ(imageRequestOptions(desk.capture).size(), 3u);
    // The capture used the new values, not the ones the properties held while they were announced.
    EXPECT_EQ(desk.capture.requests.back().rect.minX(), 300);
}

TEST(LensStore, ACaptureOffEveryScreenLeavesNoImageAndNoColourToGrade)
{
    test::LensDesk desk;
    // Red across the whole screen, so the first capture reads FF0000 and gets a grade.
    desk.addWindow(5, Rect(0, 0, 1280, 800), Qt::red);
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    store.capture();
    EXPECT_EQ(test::hexText(store.color().get()), "FF0000");
    ASSERT_TRUE(store.contrastLevel()->has_value());
    // Moving the centre captures at once, and off every screen the earlier image, colour and grade
    // are all dropped rather than kept.
    store.setLocation({-5000, 100}); // off every screen
    EXPECT_FALSE(store.image()->has_value());
    EXPECT_FALSE(store.color()->has_value());
    EXPECT_FALSE(store.contrastLevel()->has_value());
}

TEST(LensStore, AVisionSimulationChangesTheColourButNotTheImage)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(200, 40, 40));
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    // Set before the capture, so the simulated colour is what the capture reads.
    store.visionType = VisionSimulationType::protanopia;
    store.capture();
    // The expected colour is the simulation of the raw pixel's components on a 0 to 1 scale, taken
    // as sRGB with full alpha.
    const auto expected =
        VisionService::simulate({200 / 255.f, 40 / 255.f, 40 / 255.f}, VisionSimulationType::protanopia);
    EXPECT_EQ(store.color().get(), Color::sRGB(expected[0], expected[1], expected[2], 1));
    ASSERT_TRUE(store.image()->has_value());
    // The image keeps the raw pixels; only the colour passes through the simulation.
    EXPECT_EQ(store.image()->value().captured().pixel(3, 3), qRgb(200, 40, 40));

    // The snapshot shows the picture as the lens does: magnified, through the filter.
    const auto snapshot = store.snapshotImage();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->size(), QSize(400, 300));
    // The same filter applied to the raw capture gives the reference pixel, which must differ from
    // the raw red.
    const QImage filtered =
        VisionService::shared().filter(VisionSimulationType::protanopia)->apply(store.image()->value().captured());
    EXPECT_EQ(snapshot->pixel(10, 10), filtered.pixel(10, 10));
    EXPECT_NE(snapshot->pixel(10, 10), qRgb(200, 40, 40));
}

TEST(LensStore, TheContrastFollowsEveryNewColourAndANewBackgroundOnlyWithTheNextCapture)
{
    test::LensDesk desk;
    // White below, and the default background 999999 is too close for a pass.
    desk.addWindow(5, Rect(0, 0, 1280, 800), Qt::white);
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    store.capture();
    EXPECT_EQ(store.contrastLevel().get()->grade(), ConformanceLevel::Grade::fail); // white on #999999
    // A new background does not regrade the current colour; the grade stays fail until the next
    // capture.
    store.backgroundColor = Color::calibrated(0, 0, 0);
    EXPECT_EQ(store.contrastLevel().get()->grade(), ConformanceLevel::Grade::fail);
    store.capture();
    EXPECT_EQ(store.contrastLevel().get()->grade(), ConformanceLevel::Grade::aaa);
    // White on black gives the greatest ratio, 21.
    EXPECT_NEAR(store.contrastLevel().get()->value(), 21, 1e-9);
}

TEST(LensStore, TheTimerCapturesFifteenTimesASecondButNotWhileFrozen)
{
    test::LensDesk desk;
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    desk.capture.requests.clear();
    // Waits, with 3000 as the limit, for three image captures made by the timer alone.
    ASSERT_TRUE(test::runUntil([&] { return imageRequestOptions(desk.capture).size() >= 3; }, 3000));

    // A frozen tick does nothing; an unfrozen one captures.
    store.isFrozen = true;
    desk.capture.requests.clear();
    store.captureTick();
    EXPECT_TRUE(desk.capture.requests.empty());
    // A second, live lens as the sentinel: once it has seen three ticks, so has the frozen one.
    LensStore live;
    auto liveWindow = std::make_shared<test::FakeWindowHandle>(88);
    // The fake capture gets a window 88 for the live lens, whose requests are told apart from the
    // frozen lens's by id.
    desk.capture.addWindow(88, Rect(0, 0, 10, 10), Qt::white);
    live.window = liveWindow;
    const auto liveCaptures = [&] {
        return std::count_if(desk.capture.requests.begin(), desk.capture.requests.end(),
                             [](const auto& r) { return r.windowId == 88 && r.rect.width() > 1; });
    };
    desk.capture.requests.clear();
    ASSERT_TRUE(test::runUntil([&] { return liveCaptures() >= 3; }, 3000));
    // None came from the frozen lens's window, id 77, in all that time.
    EXPECT_EQ(std::count_if(desk.capture.requests.begin(), desk.capture.requests.end(),
                            [](const auto& r) { return r.windowId == 77; }),
              0);
    // After unfreezing, a tick captures again.
    store.isFrozen = false;
    store.captureTick();
    EXPECT_FALSE(desk.capture.requests.empty());
}

// Once the screen below stands still the Lens stops looking at it (see CaptureLoopTest); a change
// below, or a thaw, has it read again.
TEST(LensStore, AfterAStillScreenAChangeBelowOrAThawIsReadAgain)
{
    test::LensDesk desk;
    // With this set, the fake capture announces when the contents below change.
    desk.capture.tellsChanges = true;
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(0x33, 0x66, 0xCC));
    LensStore store;
    auto window = desk.lensWindow();
    store.window = window;
    // Nothing here calls capture directly, so the first reading must come from the store itself.
    ASSERT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "3366CC"; }));
    // A clock of the Lens's interval as the sentinel: once it has ticked three times, so has the
    // Lens, which found nothing new.
    int ticks = 0;
    const Cancellable sentinel = repeatingTimer(LensStore::captureInterval, [&] { ++ticks; });
    const auto waitTicks = [&] {
        ticks = 0;
        return test::runUntil([&] { return ticks >= 3; });
    };
    ASSERT_TRUE(waitTicks());

    // The first window's contents are changed in place and then announced, and the new colour must
    // be read after the announcement.
    QImage& below = desk.capture.windows.front().contents;
    below.fill(QColor(0xCC, 0x33, 0x33));
    desk.capture.announceChange();
    EXPECT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "CC3333"; }))
        << "the change below was not read";

    // While frozen, three ticks pass, the screen turns white and is announced, and three more
    // ticks pass; the colour must still be the red read before.
    store.isFrozen = true;
    ASSERT_TRUE(waitTicks());
    below.fill(Qt::white);
    desk.capture.announceChange();
    ASSERT_TRUE(waitTicks());
    EXPECT_EQ(test::hexText(store.color().get()), "CC3333") << "a frozen lens read the screen";
    // The thaw alone must bring in the white, with no further change announced.
    store.isFrozen = false;
    EXPECT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "FFFFFF"; }))
        << "the thaw read nothing";
}

TEST(LensStore, TheCentreFollowsTheMouseOnlyWhileTrackingAndNotFrozen)
{
    test::LensDesk desk;
    LensStore store;
    // Tracking is on by default, so a pointer move moves the centre.
    desk.pointer.move({200, 250});
    EXPECT_EQ(store.location().get(), (Point{200, 250}));
    desk.pointer.move({210, 260}, true); // over one of our own windows
    EXPECT_EQ(store.location().get(), (Point{210, 260}));
    // With tracking off, the move to (300, 300) is ignored.
    store.trackMouse = false;
    desk.pointer.move({300, 300});
    EXPECT_EQ(store.location().get(), (Point{210, 260}));
    store.trackMouse = true;
    // Tracking is back on but the lens is frozen, so the move is still ignored.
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
    // The new size resizes the window and keeps its origin at (100, 120).
    store.size = Size{500, 350};
    EXPECT_EQ(window->frame(), Rect(100, 120, 500, 350));
    EXPECT_TRUE(window->displayed);

    // Selection mode stops the window from moving with drags.
    store.isSelectingPixels = true;
    EXPECT_FALSE(window->movable);
    // A one-point selection at (203, 149).
    store.selectPixels({203, 149}, {203, 149});
    ASSERT_TRUE(store.selection().get());
    store.isSelectingPixels = true; // turning it on again keeps the selection
    EXPECT_TRUE(store.selection().get());
    // Leaving selection mode lets the window move again and drops the selection.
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
    // Each of these is moved away from its default, so reset has something to restore.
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

    // Reset puts every one back except retina pixels, takes the centre from the pointer and
    // resizes the window to 400 x 300 at its origin.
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
    // Saving after reset still writes the retina choice.
    store.save();
    EXPECT_EQ(rawStored(desk.settings, "lens.retinaPixels"), "true");

    // Called on the type with no store, it writes the defaults straight to the settings, retina
    // pixels included.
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
    // Teardown drops the image, lets the window reference expire and leaves no global pointer
    // handler on the desk.
    store.teardown();
    EXPECT_FALSE(store.image()->has_value());
    EXPECT_TRUE(store.window.expired());
    EXPECT_TRUE(desk.pointer.global.empty());
    // After teardown, no zoom change, pointer move or tick may capture or move the centre.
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
    // The store's destructor prints one line naming its type, and std::cout is redirected only
    // around its lifetime.
    std::ostringstream captured;
    auto* old = std::cout.rdbuf(captured.rdbuf());
    {
        LensStore store;
    }
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), "deinit: solvandra::LensStore\n");
}

TEST(LensStore, SelectedPixelsAreOffsetsFromTheCentrePixel)
{
    test::LensDesk desk;
    LensStore store;
    store.zoom = 8; // 400 x 300 lens: the centre pixel is centred on (200, 150)
    // At zoom 8 the centre pixel spans 196 to 204 and 146 to 154; each offset is (point − centre)
    // / 8, taken to the pixel it falls in.
    store.selectPixels({203, 149}, {203, 149});
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{0, 0}, {0, 0}}));
    // For (210, 168): 10 / 8 = 1.25 gives 1, and 18 / 8 = 2.25 gives 2.
    store.selectPixels({203, 149}, {210, 168});
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{0, 0}, {1, 2}}));
    // The edge between two pixels belongs to the one farther from the centre.
    store.selectPixels({204, 146}, {196, 154});
    // (204, 146) lies on edges at +0.5 and −0.5 pixel, so it gives (1, −1); (196, 154) likewise
    // gives (−1, 1).
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{1, -1}, {-1, 1}}));
    // 12 / 8 = 1.5 is an edge and goes to 2, while −11.5 / 8 ≈ −1.44 gives −1.
    store.selectPixels({212, 150}, {188.5, 150});
    EXPECT_EQ(store.selection().get(), (PixelSelectionInfo{{2, 0}, {-1, 0}}));

    store.selectPixels({192, 142}, {208, 158}); // (−1, −1) to (1, 1)
    // Three pixels each way at zoom 8 make 24 points, starting from 200 − 12 = 188 and 150 − 12 =
    // 138.
    EXPECT_EQ(store.selectionRect(), Rect(188, 138, 24, 24));
    store.zoom = 10; // the same pixels, larger
    // At zoom 10 the same pixels make 30 points, starting from 200 − 15 = 185 and 150 − 15 = 135.
    EXPECT_EQ(store.selectionRect(), Rect(185, 135, 30, 30));
}

// MARK: - Palette operations

namespace {

// Palette names in list order, so whole lists can be compared at once.
std::vector<QString> names(const LensStore& store)
{
    std::vector<QString> result;
    for (const auto& palette : store.palettes.get())
        result.push_back(palette->name.get());
    return result;
}

// Replaces the store's palettes with count new ones named P0, P1 and so on.
void usePalettes(LensStore& store, int count)
{
    ColorPalettes list;
    for (int i = 0; i < count; ++i)
        list.push_back(std::make_shared<ColorPalette>("P" + QString::number(i)));
    store.palettes = list;
}

} // namespace

TEST(LensStore, DeletingAPaletteKeepsTheSelectionWhereItStillNamesOne)
{
    test::LensDesk desk;
    LensStore store;
    usePalettes(store, 4);
    store.selectedPalette = 3;
    // Deleting the selected last palette would leave the selection past the end, so it goes to 0.
    store.deletePalette(3);
    EXPECT_EQ(names(store), (std::vector<QString>{"P0", "P1", "P2"}));
    EXPECT_EQ(store.selectedPalette.get(), 0);

    usePalettes(store, 4);
    store.selectedPalette = 2;
    // Deleting a palette before the selected one leaves the index itself unchanged.
    store.deletePalette(1);
    EXPECT_EQ(names(store), (std::vector<QString>{"P0", "P2", "P3"}));
    EXPECT_EQ(store.selectedPalette.get(), 2); // now the former P3

    // Indices outside the list are ignored, and no palette is removed.
    store.deletePalette(7); // names no palette
    store.deletePalette(-1);
    EXPECT_EQ(store.palettes->size(), 3u);
}

TEST(LensStore, AddedPalettesGoLastUnselectedAndClearingKeepsTheNameAndPlace)
{
    test::LensDesk desk;
    LensStore store;
    // New palettes are appended with the name New Palette, duplicates allowed, and do not take the
    // selection.
    store.addPalette();
    store.addPalette();
    EXPECT_EQ(names(store), (std::vector<QString>{"Default", "New Palette", "New Palette"}));
    EXPECT_EQ(store.selectedPalette.get(), 0);

    const auto& palette = store.palettes->front();
    palette->colors = std::vector<Color>{Color::calibrated(1, 0, 0), Color::calibrated(0, 1, 0)};
    palette->selectedColors = std::vector<Color>{Color::calibrated(0, 1, 0)};
    // Clearing empties the colours and the selection inside the same palette object, which keeps
    // its name and place.
    store.clearPalette(0);
    EXPECT_TRUE(palette->colors->empty());
    EXPECT_TRUE(palette->selectedColors->empty());
    EXPECT_EQ(store.palettes->front(), palette);
    EXPECT_EQ(palette->name.get(), "Default");
}

TEST(LensStore, AutomaticColoursGoInOneByOneSoTheyEndUpReversedWithOneNoticePerDuplicate)
{
    test::LensDesk desk;
    LensStore store;
    const Color a = Color::calibrated(1, 0, 0), b = Color::calibrated(0, 1, 0), c = Color::calibrated(0, 0, 1);
    // b is already present before the three colours arrive.
    store.palettes->front()->colors = std::vector<Color>{b};
    store.isAutoPaletteInProgress = true;
    const int shown = Notifier::shared().shownCount();
    int storeChanges = 0;
    auto counting = store.objectWillChange.sink([&](const Void&) { ++storeChanges; });
    // Each colour is added at the front in turn: a gives [a, b], b is a duplicate with one notice,
    // and c gives [c, a, b].
    store.applyAutoPalette({a, b, c});
    EXPECT_EQ(store.palettes->front()->colors.get(), (std::vector<Color>{c, a, b}));
    EXPECT_EQ(Notifier::shared().shownCount(), shown + 1);
    EXPECT_FALSE(store.isAutoPaletteInProgress.get());
    EXPECT_EQ(storeChanges, 4); // one per colour, then the flag

    store.isAutoPaletteInProgress = true;
    store.applyAutoPalette({}); // an extraction that found nothing
    // Even when nothing is found, the in-progress flag is cleared and the palette stays as it was.
    EXPECT_FALSE(store.isAutoPaletteInProgress.get());
    EXPECT_EQ(store.palettes->front()->colors->size(), 3u);
}

TEST(LensStore, TheAutomaticPaletteFillsTheSelectedPaletteFromTheDraggedArea)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(40, 80, 220));
    auto store = std::make_shared<LensStore>();
    store->colorSpace = ColorSpaceType::native;
    store->addPalette();
    store->selectedPalette = 1;
    // The shortcut opens the shared controller's selection window but does not start an extraction
    // yet.
    store->handleShortcut(LensStore::ShortcutAction::autoPalette);
    AutoPalette& controller = AutoPalette::shared();
    ASSERT_TRUE(controller.window());
    EXPECT_FALSE(store->isAutoPaletteInProgress.get()); // not before the area is captured
    // The controller's own window is translucent white over the blue, yet the colour found is
    // still the blue underneath, #2850DC, which is 40, 80, 220.
    desk.capture.addWindow(controller.window()->windowNumber(), Rect(0, 0, 1280, 800), QColor(255, 255, 255, 26));
    controller.updateSelection({10, 10}, {80, 60});
    controller.window()->finishSelection();
    // Finishing the selection starts the extraction, which completes later on the run loop.
    EXPECT_TRUE(store->isAutoPaletteInProgress.get());
    ASSERT_TRUE(test::runUntil([&] { return !store->isAutoPaletteInProgress.get(); }));
    // The colour lands in the selected palette 1, and palette 0 stays empty.
    EXPECT_EQ(store->palettes->at(1)->record().colors, (std::vector<std::string>{"#2850DC"}));
    EXPECT_TRUE(store->palettes->at(0)->colors->empty());
}

TEST(LensStore, AutomaticPaletteHandlersDoNothingOnceTheLensIsGone)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(40, 80, 220));
    AutoPalette& controller = AutoPalette::shared();
    {
        LensStore store;
        // The store starts the controller and is then destroyed while the selection is still open.
        store.createAutoPalette();
        ASSERT_TRUE(controller.window());
        desk.capture.addWindow(controller.window()->windowNumber(), Rect(0, 0, 1280, 800), Qt::transparent);
    }
    // Finishing the selection after the store is gone must still let the controller become
    // inactive.
    controller.updateSelection({10, 10}, {80, 60});
    controller.window()->finishSelection();
    EXPECT_TRUE(test::runUntil([&] { return !controller.isActive.get(); }));
}

TEST(LensStore, ExportWritesTheColourFileAndAFailureIsPrintedAndShown)
{
    test::LensDesk desk;
    LensStore store;
    QTemporaryDir dir;
    const QString path = dir.filePath("colors.json");
    // With no path, nothing is written.
    store.exportPalette(std::nullopt, {Color::calibrated(1, 0, 0)});
    EXPECT_FALSE(QFileInfo::exists(path));
    // With a path, the file holds the colours as the serializer reads them back.
    store.exportPalette(path, {Color::calibrated(1, 0, 0)});
    EXPECT_EQ(PaletteSerializer::shared().loadJSON(path), (std::vector<Color>{Color::calibrated(1, 0, 0)}));

    const int shown = Notifier::shared().shownCount();
    std::ostringstream printed;
    auto* saved = std::cout.rdbuf(printed.rdbuf());
    // For a folder that does not exist, the failure is printed and shown as one notice naming that
    // folder.
    store.exportPalette(dir.filePath("missing/colors.json"), {Color::calibrated(1, 0, 0)});
    std::cout.rdbuf(saved);
    EXPECT_EQ(printed.str(), "Failed to save JSON\n");
    EXPECT_EQ(Notifier::shared().shownCount(), shown + 1);
    EXPECT_EQ(std::get<LabelledValue>(Notifier::shared().lastNotice()->content.message),
              (LabelledValue{"Failed to save JSON",
                             "The folder \u201C" + dir.filePath("missing") + "\u201D does not exist."}));
}

TEST(LensStore, ImportAppendsANewPaletteOrShowsThatTheFileCouldNotBeLoaded)
{
    test::LensDesk desk;
    LensStore store;
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return dir.filePath(name);
    };
    // Each import appends a palette named New Palette from JSON, even one with no colours, and
    // leaves the selection at 0.
    store.importPalette(write("two.json", R"({"colors":[{"r":1,"g":0,"b":0},{"r":0,"g":0,"b":1}]})"));
    store.importPalette(write("empty.json", R"({"colors":[]})"));
    EXPECT_EQ(names(store), (std::vector<QString>{"Default", "New Palette from JSON", "New Palette from JSON"}));
    EXPECT_EQ(store.palettes->at(1)->colors.get(),
              (std::vector<Color>{Color::calibrated(1, 0, 0), Color::calibrated(0, 0, 1)}));
    EXPECT_TRUE(store.palettes->at(2)->colors->empty());
    EXPECT_EQ(store.selectedPalette.get(), 0);

    const int shown = Notifier::shared().shownCount();
    const auto failure = [] { return std::get<LabelledValue>(Notifier::shared().lastNotice()->content.message); };
    // Text that is not JSON gives a notice naming the file, and no palette is added.
    store.importPalette(write("bad.json", "not json"));
    EXPECT_EQ(failure(),
              (LabelledValue{"Failed to load JSON",
                             "\u201Cbad.json\u201D is not a JSON file: it stops making sense at byte 2."}));
    // A missing file gives its own notice; neither failure adds a palette.
    store.importPalette(dir.filePath("missing.json"));
    EXPECT_EQ(store.palettes->size(), 3u);
    EXPECT_EQ(Notifier::shared().shownCount(), shown + 2);
    const auto& notice = Notifier::shared().lastNotice()->content;
    EXPECT_EQ(notice.icon, "lens-tool");
    EXPECT_EQ(failure(), (LabelledValue{"Failed to load JSON", "The file \u201Cmissing.json\u201D does not exist."}));

    // A file of more colours than a palette takes gives the first ones and says so.
    QByteArray many = R"({"colors":[)";
    // Five more than the limit; the message at the end shows the limit to be 100000.
    const std::size_t count = LensStore::maxImportedColors + 5;
    for (std::size_t i = 0; i < count; ++i) {
        // Colour i has red (i mod 1000) / 1000 and blue (i / 1000) / 1000.
        const std::size_t thousands = i / 1000; // whole thousands: blue steps once per thousand
        many += QByteArray(i ? "," : "") + R"({"r":)" + QByteArray::number(double(i % 1000) / 1000) + R"(,"g":0,"b":)"
            + QByteArray::number(double(thousands) / 1000) + "}";
    }
    many += "]}";
    store.importPalette(write("many.json", many));
    ASSERT_EQ(store.palettes->size(), 4u);
    const auto& imported = store.palettes->at(3)->colors.get();
    ASSERT_EQ(imported.size(), LensStore::maxImportedColors);
    // The first kept colour is i = 0, black; the last kept is i = 99999, with red 999 / 1000 =
    // 0.999 and blue 99 / 1000 = 0.099.
    EXPECT_EQ(imported.front(), Color::calibrated(0, 0, 0));
    EXPECT_EQ(imported.back(), Color::calibrated(0.999, 0, 0.099));
    // One more notice, telling how many colours were kept out of how many.
    EXPECT_EQ(Notifier::shared().shownCount(), shown + 3);
    EXPECT_EQ(std::get<QString>(Notifier::shared().lastNotice()->content.message),
              "Imported the first 100000 of 100005 colors");
}
