/*
 * Tests MonocleStore against the fake desk from MonocleTesting.h: its defaults and starting place,
 * what it saves and reads back, and how it keeps damaged stored values in range. It also covers
 * the lens size and window-relative location derived from its state, and what a capture requests
 * and reads. Further tests cover pinning, the window following the pointer across screens, the
 * repeating capture timer and teardown, and the notices and defaults that reset produces. The desk
 * is built before each store so the store's timer, pointer and settings are the fakes'.
 */
#include "tools/monocle/MonocleStore.h"

#include "support/ColorTesting.h"
#include "tools/monocle/MonocleTesting.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>

using namespace solvandra;

namespace {

using Keys = MonocleStore::Keys;
using test::MonocleDesk;

// Flushes the shared defaults first so the INI file holds every pending write, then reads the key
// straight from that file, giving the stored text form rather than the store's decoded value.
QString rawStored(const test::ScopedSettings& settings, const QString& key)
{
    UserDefaults::standard().synchronize();
    return QSettings(settings.path(), QSettings::IniFormat).value(key).toString();
}

// Writes the text exactly as given, so a test can plant values the store's own setters would never
// write.
void storeRaw(const QString& key, const QString& text) { UserDefaults::standard().set(key, text); }

} // namespace

// The pointer is placed before the store is made, so both locations checked below come from the
// pointer at construction.
TEST(MonocleStore, ANewMonocleHasTheDefaultsAndStartsUnpinnedAtThePointer)
{
    MonocleDesk desk;
    desk.pointer.location = {300, 200};
    // Counted before the store exists, so the check at the end shows construction posts no notice.
    const int notices = MonocleDesk::noticeCount();
    MonocleStore store;
    EXPECT_EQ(store.zoom.get(), 1);
    EXPECT_EQ(store.sizeLevel.get(), 3);
    EXPECT_EQ(store.shape.get(), MonocleShape::circle);
    EXPECT_EQ(store.shade.get(), 0.5);
    EXPECT_FALSE(store.hasShade.get());
    EXPECT_FALSE(store.isInfoVisible.get());
    EXPECT_FALSE(store.isPinned.get());
    EXPECT_FALSE(store.isActive.get());
    EXPECT_EQ(store.location.get(), (Point{300, 200}));
    EXPECT_EQ(store.mouseLocation.get(), (Point{300, 200}));
    EXPECT_FALSE(store.image()->has_value());
    EXPECT_FALSE(store.color()->has_value()) << "no colour read yet";
    // Without a window there is no size and no place in it.
    EXPECT_EQ(store.monocleSize(), (Size{0, 0}));
    EXPECT_EQ(store.locationInWindow(), (Point{0, 0}));
    // Creating it announces nothing.
    EXPECT_EQ(MonocleDesk::noticeCount(), notices);
}

// Each store lives in its own block, so the next store starts only after the previous one is gone
// and can learn its values only from settings.
TEST(MonocleStore, SavedSettingsHaveTheirStoredFormsAndComeBackWithoutThePinning)
{
    MonocleDesk desk;
    {
        MonocleStore store;
        store.save();
    }
    EXPECT_EQ(rawStored(desk.settings, "monocle.sizeLevel"), "3");
    EXPECT_EQ(rawStored(desk.settings, "monocle.shade"), "0.5");
    EXPECT_EQ(rawStored(desk.settings, "monocle.hasShade"), "false");
    EXPECT_EQ(rawStored(desk.settings, "monocle.zoom"), "1");
    // The shape is stored as quoted text, while numbers and flags are stored bare.
    EXPECT_EQ(rawStored(desk.settings, "monocle.shape"), "\"circle\"");
    EXPECT_EQ(rawStored(desk.settings, "monocle.infoVisible"), "false");
    {
        MonocleStore store;
        store.zoom = 6.5;
        store.sizeLevel = 2;
        store.shape = MonocleShape::rectangle;
        store.shade = 0.8;
        store.hasShade = true;
        store.isInfoVisible = true;
        store.isPinned = true;
        store.save();
    }
    EXPECT_EQ(rawStored(desk.settings, "monocle.shape"), "\"rectangle\"");
    MonocleStore next;
    EXPECT_EQ(next.zoom.get(), 6.5);
    EXPECT_EQ(next.sizeLevel.get(), 2);
    EXPECT_EQ(next.shape.get(), MonocleShape::rectangle);
    EXPECT_EQ(next.shade.get(), 0.8);
    EXPECT_TRUE(next.hasShade.get());
    EXPECT_TRUE(next.isInfoVisible.get());
    // `isPinned` was true when saved but comes back false, so pinning is not persisted.
    EXPECT_FALSE(next.isPinned.get());
}

// Finite values out of range are clamped: zoom to 1..32 ("1000" gives 32, "0.5" gives 1), size
// level to 1..6 ("9" gives 6), shade to 0..1 ("-1" gives 0). Non-finite or unreadable text falls
// back to the default: a "nan" size level gives 3 and "[1]" for the shade gives 0.5. An unknown,
// numeric, empty or null shape gives circle.
TEST(MonocleStore, DamagedStoredValuesAreKeptInRangeSoCaptureNeverDividesByZero)
{
    struct Case {
        const char* zoom;
        double expectedZoom;
        const char* sizeLevel;
        double expectedSizeLevel;
        const char* shade;
        double expectedShade;
        const char* shape;
        MonocleShape expectedShape;
    };
    const Case cases[] = {
        {"0", 1, "0", 1, "-1", 0, "\"oval\"", MonocleShape::circle},
        {"-3", 1, "9", 6, "2", 1, "\"square\"", MonocleShape::square},
        {"0.5", 1, "-2", 1, "0.25", 0.25, "42", MonocleShape::circle},
        {"1000", 32, "nan", 3, "nan", 0.5, "", MonocleShape::circle},
        {"nan", 1, "inf", 3, "inf", 0.5, "\"rectangle\"", MonocleShape::rectangle},
        {"inf", 1, "not a number", 3, "[1]", 0.5, "null", MonocleShape::circle},
    };
    for (const auto& c : cases) {
        // Each row's zoom text is different, so it names the failing row.
        SCOPED_TRACE(c.zoom);
        // A fresh desk per row gives each row its own settings and an empty capture record.
        MonocleDesk desk;
        storeRaw("monocle.zoom", c.zoom);
        storeRaw("monocle.sizeLevel", c.sizeLevel);
        storeRaw("monocle.shade", c.shade);
        storeRaw("monocle.shape", c.shape);
        // The raw values are planted before the store is made, so its construction is what reads
        // and repairs them.
        test::AttachedMonocle monocle(desk);
        MonocleStore& store = monocle.store;
        EXPECT_EQ(store.zoom.get(), c.expectedZoom);
        EXPECT_EQ(store.sizeLevel.get(), c.expectedSizeLevel);
        EXPECT_EQ(store.shade.get(), c.expectedShade);
        EXPECT_EQ(store.shape.get(), c.expectedShape);
        // The capture takes the kept values and gets an image.
        store.capture();
        ASSERT_FALSE(desk.imageRequests().empty());
        ASSERT_TRUE(store.image()->has_value());
        // The image carries the whole part of the kept zoom; every expected zoom here is already
        // whole.
        EXPECT_EQ(store.image()->value().zoom(), static_cast<std::int64_t>(c.expectedZoom));
    }
}

// The whole size level sets the size, so 3.7 acts as 3. Circle and square are 100 × level + 1 on
// each side (level 1 gives 101). Rectangle is 150 × level + 1 by 80 × level + 1 (level 3 gives 451
// by 241). Every side is odd, so the lens has a centre pixel.
TEST(MonocleStore, TheSizeComesFromTheWholeSizeLevelAndTheShape)
{
    struct Case {
        MonocleShape shape;
        double level;
        Size expected;
    };
    const Case cases[] = {
        {MonocleShape::circle, 3, {301, 301}},    {MonocleShape::square, 3, {301, 301}},
        {MonocleShape::rectangle, 3, {451, 241}}, {MonocleShape::circle, 3.7, {301, 301}},
        {MonocleShape::square, 1, {101, 101}},    {MonocleShape::rectangle, 1, {151, 81}},
        {MonocleShape::rectangle, 6, {901, 481}}, {MonocleShape::circle, 6, {601, 601}},
    };
    MonocleDesk desk;
    test::AttachedMonocle monocle(desk);
    for (const auto& c : cases) {
        monocle.store.shape = c.shape;
        monocle.store.sizeLevel = c.level;
        EXPECT_EQ(monocle.store.monocleSize(), c.expected) << rawValue(c.shape) << " " << c.level;
    }
}

TEST(MonocleStore, TheLocationInTheWindowCountsWholePointsFromItsTopLeft)
{
    MonocleDesk desk;
    test::AttachedMonocle monocle(desk, MonocleDesk::sideFrame);
    // Fractions are dropped, not rounded: 20.7 becomes 20 and 9.8 becomes 9.
    monocle.store.location = Point{820.7, 470.2};
    // 20.7 points in from SIDE's left edge and 9.8 down from its top edge (480).
    EXPECT_EQ(monocle.store.locationInWindow(), (Point{20, 9}));
}

TEST(MonocleStore, CaptureAsksForTheScreenBelowTheWindowAroundThePointerAtTheWholeZoom)
{
    MonocleDesk desk;
    // Frames are in y-up screen points. Window 6 spans x 350..450 and y 280..320, so the default
    // pointer at (400, 300) lies on it.
    desk.addWindow(5, Rect(0, 0, 800, 600), QColor(0x33, 0x66, 0xCC));
    desk.addWindow(6, Rect(350, 280, 100, 40), QColor(0xCC, 0x22, 0x11));
    test::AttachedMonocle monocle(desk);
    MonocleStore& store = monocle.store;
    store.zoom = 2.9;
    store.isInfoVisible = true;
    // Drops the requests made while attaching, so only this call's requests are counted.
    desk.capture.requests.clear();
    store.capture();

    const auto images = desk.imageRequests();
    ASSERT_EQ(images.size(), 1u);
    const auto& request = images.front();
    EXPECT_EQ(request.windowId, MonocleDesk::monocleId);
    EXPECT_EQ(request.windowOptions, 4u);
    EXPECT_EQ(request.imageOptions, 0x12u);
    // Zoom 2: 301 / 2 points, made whole and odd, around the pointer (400, 300 from the top).
    EXPECT_EQ(request.rect, Rect(400 - 75, 300 - 75, 151, 151));
    ASSERT_TRUE(store.image()->has_value());
    EXPECT_EQ(store.image()->value().zoom(), 2);
    EXPECT_FALSE(store.showsGridOverlay());
    // The colour of the pixel under the pointer, below the Monocle's own window, in sRGB.
    EXPECT_EQ(test::hexText(store.color().get()), "CC2211");
    EXPECT_EQ(store.color().get()->space(), Color::Space::sRGB);

    store.zoom = 4;
    EXPECT_TRUE(store.showsGridOverlay());
    store.isInfoVisible = false;
    EXPECT_FALSE(store.showsGridOverlay());
}

TEST(MonocleStore, WhilePinnedThePointerChangesWhatIsMagnifiedButNotWhereItIsDrawn)
{
    MonocleDesk desk;
    desk.addWindow(6, Rect(600, 100, 50, 50), QColor(0x11, 0xAA, 0x44));
    test::AttachedMonocle monocle(desk);
    MonocleStore& store = monocle.store;

    desk.moveTo({200, 150});
    EXPECT_EQ(store.location.get(), (Point{200, 150}));
    EXPECT_EQ(store.mouseLocation.get(), (Point{200, 150}));

    // Once pinned, `location` stays put while `mouseLocation` keeps following the pointer.
    store.isPinned = true;
    desk.capture.requests.clear();
    desk.moveTo({620, 120});
    EXPECT_EQ(store.location.get(), (Point{200, 150}));
    EXPECT_EQ(store.mouseLocation.get(), (Point{620, 120}));
    // The move captured at once, around the pointer.
    ASSERT_EQ(desk.imageRequests().size(), 1u);
    const Rect around = desk.imageRequests().front().rect;
    // The request rect uses y-down coordinates, so y 120 becomes 600 − 120 = 480. The odd-sized
    // rect starts on a whole point, which puts its middle half a point further on.
    EXPECT_EQ((Point{around.midX(), around.midY()}), (Point{620.5, 600 - 120 + 0.5}));
    EXPECT_EQ(test::hexText(store.color().get()), "11AA44");
    // The window keeps MAIN's frame because the pinned location has not left MAIN.
    EXPECT_EQ(monocle.window->frame(), MonocleDesk::mainFrame);
}

TEST(MonocleStore, TheWindowFollowsTheLocationToAnotherScreenButNotOnItsTopEdge)
{
    MonocleDesk desk;
    test::AttachedMonocle monocle(desk);
    // (1000, 300) lies in SIDE's x range 800..1440 and y range 0..480.
    desk.moveTo({1000, 300});
    EXPECT_EQ(monocle.window->frame(), MonocleDesk::sideFrame);
    desk.moveTo({1100, 310});
    // A second move within SIDE sets no new frame; only the first move recorded one.
    EXPECT_EQ(monocle.window->frames.size(), 1u);
    // Exactly on MAIN's top edge: no screen contains the point, the window stays on SIDE.
    desk.moveTo({100, 600});
    EXPECT_EQ(monocle.window->frame(), MonocleDesk::sideFrame);
    desk.moveTo({100, 599});
    EXPECT_EQ(monocle.window->frame(), MonocleDesk::mainFrame);
    // Pinned, the window stays where the Monocle is.
    monocle.store.isPinned = true;
    desk.moveTo({1000, 300});
    EXPECT_EQ(monocle.window->frame(), MonocleDesk::mainFrame);
}

// One simulated second with a window yields 15 image requests, and each pointer move adds one more
// (15 + 2 = 17). After teardown the timer and both pointer monitors are gone, so later ticks and
// moves add nothing and `mouseLocation` stays at the last seen point.
TEST(MonocleStore, ItCapturesFifteenTimesASecondAndOnEveryPointerMotionUntilTornDown)
{
    MonocleDesk desk;
    MonocleStore store;
    desk.clock.advance(1);
    EXPECT_TRUE(desk.capture.requests.empty()) << "no window: nothing to capture";

    const auto window = desk.monocleWindow();
    // Attaching a window only after the first tick shows the timer had been running and simply
    // skipped capturing while there was no window.
    store.window = window;
    desk.clock.advance(1);
    EXPECT_EQ(desk.imageRequests().size(), 15u);
    desk.moveTo({10, 10});
    desk.moveTo({20, 20});
    EXPECT_EQ(desk.imageRequests().size(), 17u);

    store.teardown();
    EXPECT_FALSE(store.isRunning());
    EXPECT_EQ(desk.clock.repeatingCount(), 0);
    EXPECT_TRUE(desk.pointer.global.empty() && desk.pointer.local.empty());
    desk.clock.advance(2);
    desk.moveTo({30, 30});
    EXPECT_EQ(desk.imageRequests().size(), 17u);
    EXPECT_EQ(store.mouseLocation.get(), (Point{20, 20}));
}

TEST(MonocleStore, EveryAssignmentOfThePinningIsAnnouncedAndResetUnpinsAtThePointer)
{
    MonocleDesk desk;
    test::AttachedMonocle monocle(desk);
    MonocleStore& store = monocle.store;
    const int before = MonocleDesk::noticeCount();
    // Each assignment posts a notice, even when the value does not change, so the two assignments
    // of true give two notices.
    store.isPinned = true;
    EXPECT_EQ(MonocleDesk::lastLabelledValue(), (LabelledValue{"Pinning is", "ON"}));
    EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "monocle-tool");
    EXPECT_EQ(Notifier::shared().lastNotice()->duration, 3);
    store.isPinned = true;
    EXPECT_EQ(MonocleDesk::noticeCount(), before + 2);

    store.zoom = 7;
    store.sizeLevel = 5;
    store.shape = MonocleShape::square;
    store.shade = 0.2;
    store.hasShade = true;
    store.isInfoVisible = true;
    desk.moveTo({50, 60});
    // `reset` reads the pointer's current location directly, so it lands on (70, 80) and not on
    // the last event's (50, 60).
    desk.pointer.location = {70, 80}; // moved without an event the Monocle saw
    store.reset();
    EXPECT_EQ(MonocleDesk::lastLabelledValue(), (LabelledValue{"Pinning is", "OFF"}));
    EXPECT_FALSE(store.isPinned.get());
    EXPECT_EQ(store.location.get(), (Point{70, 80}));
    EXPECT_EQ(store.mouseLocation.get(), (Point{70, 80}));
    EXPECT_EQ(store.zoom.get(), 1);
    EXPECT_EQ(store.sizeLevel.get(), 3);
    EXPECT_EQ(store.shape.get(), MonocleShape::circle);
    EXPECT_EQ(store.shade.get(), 0.5);
    EXPECT_FALSE(store.hasShade.get());
    EXPECT_FALSE(store.isInfoVisible.get());

    // An unpinned Monocle announces it all the same.
    const int unpinned = MonocleDesk::noticeCount();
    store.reset();
    EXPECT_EQ(MonocleDesk::noticeCount(), unpinned + 1);
    EXPECT_EQ(MonocleDesk::lastLabelledValue(), (LabelledValue{"Pinning is", "OFF"}));
}

// Exactly six keys are written, and pinning is not among them; no store instance is needed.
TEST(MonocleStore, ResetSettingsWritesEveryDefaultWithoutAnInstance)
{
    const auto written = test::settingsWrittenBy([] { MonocleStore::resetSettings(); });
    EXPECT_EQ(written.size(), 6u);
    EXPECT_EQ(written.at("monocle.zoom").toString(), "1");
    EXPECT_EQ(written.at("monocle.sizeLevel").toString(), "3");
    EXPECT_EQ(written.at("monocle.shade").toString(), "0.5");
    EXPECT_EQ(written.at("monocle.shape").toString(), "\"circle\"");
    EXPECT_EQ(written.at("monocle.hasShade").toString(), "false");
    EXPECT_EQ(written.at("monocle.infoVisible").toString(), "false");
}

TEST(MonocleStore, ADroppedStoreSaysSo)
{
    MonocleDesk desk;
    ::testing::internal::CaptureStdout();
    {
        MonocleStore store;
    }
    // Destroying a store prints a line naming its type to standard output.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("deinit: solvandra::MonocleStore"), std::string::npos);
}
