// Global hot keys on a real X server: XTEST presses physical keys while no window of ours has
// the focus, and the grabs on the root window bring them to the registered actions. What must not
// act is checked after a sentinel hot key, pressed later, has acted: the server delivers key
// events in order, so nothing pressed before it can still be on its way.
#include "app/KeyboardMonitor.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "keyboard/HotKeys.h"
#include "platform/x11/X11HotKeyService.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/X11Testing.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

namespace {

const std::vector<std::string> controlOptionCommand{"LCTL", "LALT", "LWIN"};

// Counts the key presses of one key that reach the application, repeats included.
class PressCounter : public QAbstractNativeEventFilter {
public:
    explicit PressCounter(xcb_keycode_t keycode) : keycode_(keycode) {}
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS
            && reinterpret_cast<const xcb_key_press_event_t*>(event)->detail == keycode_)
            ++presses;
        return false;
    }
    int presses = 0;

private:
    xcb_keycode_t keycode_;
};

class HotKeysX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        QProcess::execute("setxkbmap", {"us"});
        service = x11::X11HotKeyService::create();
        ASSERT_TRUE(service) << "run with QT_QPA_PLATFORM=xcb";
        HotKeyService::setShared(service.get());
        HotKeys::onKeyUp(hotkeyName(ToolType::lens), [this] { ++lensRuns; });
        // Control + option + command + 9: acted on by nothing but the sentinel.
        ASSERT_TRUE(service->registerHotKey("test.sentinel", HotKeyCombination{25, sentinelModifiers, "sentinel"},
                                            [this] { ++sentinelRuns; }));
    }

    void TearDown() override
    {
        HotKeys::removeAll();
        if (service) // a test may have destroyed it
            service->unregisterHotKey("test.sentinel");
        HotKeyService::setShared(nullptr);
        service.reset();
        QProcess::execute("setxkbmap", {"us"});
    }

    // Presses and releases the sentinel (the 9 key; with control, option and command unless they
    // are held already) and waits until its action has run: every key event sent before it has
    // been handled by then, and every action it queued has run.
    void sentinel(bool modifiersHeld = false)
    {
        const int before = sentinelRuns;
        input.tap(modifiersHeld ? std::vector<std::string>{} : controlOptionCommand, "AE09");
        ASSERT_TRUE(test::runUntil([&] { return sentinelRuns > before; })) << "the sentinel hot key never acted";
    }

    static constexpr ModifierFlags sentinelModifiers = modifier::control | modifier::option | modifier::command;
    test::ScopedSettings settings;
    test::XTestInput input;
    std::unique_ptr<x11::X11HotKeyService> service;
    int lensRuns = 0;
    int sentinelRuns = 0;
};

} // namespace

TEST_F(HotKeysX11, thePressDoesNothingAndTheReleaseActsOnce)
{
    input.hold(controlOptionCommand, "AE01");
    sentinel(true);
    EXPECT_EQ(lensRuns, 0);

    input.release(controlOptionCommand, "AE01");
    sentinel();
    EXPECT_EQ(lensRuns, 1);

    input.tap(controlOptionCommand, "AE01");
    sentinel();
    EXPECT_EQ(lensRuns, 2);
}

TEST_F(HotKeysX11, otherCombinationsOfTheKeyAreLeftAlone)
{
    input.tap({"LCTL", "LALT"}, "AE01");
    input.tap({}, "AE01");
    input.tap(controlOptionCommand, "AE02");
    input.tap({"LCTL", "LALT", "LWIN", "LFSH"}, "AE01");
    sentinel();
    EXPECT_EQ(lensRuns, 0);
}

TEST_F(HotKeysX11, theHotKeyWorksWithNumLockAndCapsLockOn)
{
    input.tap({}, "NMLK");
    input.tap({}, "CAPS");
    input.tap(controlOptionCommand, "AE01");
    const bool acted = test::runUntil([this] { return lensRuns == 1; });
    input.tap({}, "CAPS");
    input.tap({}, "NMLK");
    EXPECT_TRUE(acted);
}

TEST_F(HotKeysX11, aHeldKeyActsOnceForAllItsRepeats)
{
    PressCounter counter(input.keycode("AE01"));
    QCoreApplication::instance()->installNativeEventFilter(&counter);
    input.hold(controlOptionCommand, "AE01");
    const bool repeated = test::runUntil([&] { return counter.presses > 2; });
    EXPECT_EQ(lensRuns, 0);
    input.release(controlOptionCommand, "AE01");
    sentinel();
    QCoreApplication::instance()->removeNativeEventFilter(&counter);

    EXPECT_TRUE(repeated) << "the server did not repeat the key";
    EXPECT_EQ(lensRuns, 1);
}

TEST_F(HotKeysX11, aRecordedShortcutReplacesTheGrabAndAClearedOneGrabsNothing)
{
    HotKeys::setShortcut("shortcut.lens", HotKeyShortcut(0, modifier::option | modifier::shift));
    input.tap(controlOptionCommand, "AE01");
    input.tap({"LALT", "LFSH"}, "AC01");
    sentinel();
    EXPECT_EQ(lensRuns, 1);

    HotKeys::setShortcut("shortcut.lens", std::nullopt);
    input.tap({"LALT", "LFSH"}, "AC01");
    sentinel();
    EXPECT_EQ(lensRuns, 1);
}

TEST_F(HotKeysX11, aCombinationAnotherClientHoldsGivesOneLine)
{
    // Another client grabs control + option + command + 7 first.
    x11::XcbConnection other(xcb_connect(nullptr, nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
    xcb_grab_key(other.get(), 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4, input.keycode("AE07"),
                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // A round trip: the grab is in place before ours is tried.
    std::free(xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));

    ::testing::internal::CaptureStderr();
    const bool registered = HotKeys::setShortcut(
        "shortcut.lens", HotKeyShortcut(26, modifier::control | modifier::option | modifier::command));
    const std::string output = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(registered);
    EXPECT_EQ(output,
              "Hot key Ctrl+Alt+Super+7 (shortcut.lens) is already grabbed by another X client; it stays off.\n");
    // The default combination was given up with the change.
    input.tap(controlOptionCommand, "AE01");
    sentinel();
    EXPECT_EQ(lensRuns, 0);
}

TEST_F(HotKeysX11, aLayoutChangeKeepsTheHotKeyOnItsPhysicalKey)
{
    ASSERT_EQ(QProcess::execute("setxkbmap", {"fr"}), 0);
    // The mapping notifications have arrived and the grabs are renewed.
    test::syncWithServer();
    input.tap(controlOptionCommand, "AE01"); // "&" on the French layout, the same key
    sentinel();
    EXPECT_EQ(lensRuns, 1);
}

TEST_F(HotKeysX11, theLensHotKeyOpensOneLensOnReleaseAndClosesItNextTime)
{
    ToolBoxStore store;
    KeyboardMonitor::registerGlobalHotkeys(store);
    const auto lenses = [&store] { return store.toolMap().at(ToolType::lens).size(); };

    input.hold(controlOptionCommand, "AE01");
    sentinel(true);
    EXPECT_EQ(lenses(), 0u);
    input.release(controlOptionCommand, "AE01");
    sentinel();
    EXPECT_EQ(lenses(), 1u);

    input.tap(controlOptionCommand, "AE01");
    sentinel();
    EXPECT_EQ(lenses(), 0u);
}

// Scroll Lock mapped to Mod3 (as some users and level-5 layouts have it) and locked on: the hot
// key must still reach us, as it does with Caps Lock and Num Lock.
TEST_F(HotKeysX11, theHotKeyWorksWhileAnotherLockModifierIsOn)
{
    if (!test::reachesTheApplication("Ctrl+Alt+Super+1 with Scroll Lock on"))
        return;
    const auto lockedMask = [this] {
        const xcb_window_t root = input.root();
        auto* pointer =
            xcb_query_pointer_reply(input.connection(), xcb_query_pointer(input.connection(), root), nullptr);
        const uint16_t mask = pointer ? pointer->mask : 0;
        std::free(pointer);
        return mask;
    };
    ASSERT_EQ(QProcess::execute("xmodmap", {"-e", "add mod3 = Scroll_Lock"}), 0);
    service->regrabAll(); // the mapping notice would do it on a later pass
    input.tap({}, "SCLK");
    const bool locked = (lockedMask() & XCB_MOD_MASK_3) != 0;
    input.tap(controlOptionCommand, "AE01");
    const bool acted = test::runUntil([this] { return lensRuns == 1; });
    input.tap({}, "SCLK");
    QProcess::execute("xmodmap", {"-e", "clear mod3"});
    ASSERT_TRUE(locked) << "Scroll Lock did not lock Mod3 on this server";
    EXPECT_TRUE(acted);
}

// A keymap change queues a re-grab for a later pass; a service destroyed before that pass must
// take the re-grab with it (it would run on freed memory and grab keys for nobody).
TEST_F(HotKeysX11, aServiceDestroyedWithARegrabQueuedLeavesNoGrabBehind)
{
    // Filters run last-installed first: ours goes in before the service's, so the service has
    // queued its re-grab when ours destroys it.
    struct DestroyOnKeymapChange : QAbstractNativeEventFilter {
        std::function<void()> destroy;
        std::uint8_t xkbEvent = 0;
        bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
        {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            const std::uint8_t type = event->response_type & 0x7f;
            const std::uint8_t xkbKind = reinterpret_cast<const std::uint8_t*>(event)[1]; // new keyboard 0, map 1
            if (destroy && (type == XCB_MAPPING_NOTIFY || (xkbEvent && type == xkbEvent && xkbKind <= 1)))
                std::exchange(destroy, nullptr)();
            return false;
        }
    } filter;
    const char xkbName[] = "XKEYBOARD";
    if (auto* xkb = xcb_query_extension_reply(
            input.connection(), xcb_query_extension(input.connection(), sizeof xkbName - 1, xkbName), nullptr)) {
        filter.xkbEvent = xkb->present ? xkb->first_event : 0;
        std::free(xkb);
    }
    HotKeys::removeAll();
    HotKeyService::setShared(nullptr);
    service.reset();
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    service = x11::X11HotKeyService::create();
    HotKeyService::setShared(service.get());
    HotKeys::onKeyUp(hotkeyName(ToolType::lens), [this] { ++lensRuns; });
    bool destroyed = false;
    filter.destroy = [&] {
        HotKeyService::setShared(nullptr);
        service.reset();
        destroyed = true;
    };

    ASSERT_EQ(QProcess::execute("setxkbmap", {"us"}), 0);
    ASSERT_TRUE(test::runUntil([&] { return destroyed; }));
    bool later = false; // queued after the re-grab: once it runs, the re-grab's pass is over
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { later = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(test::runUntil([&] { return later; }));
    QCoreApplication::instance()->removeNativeEventFilter(&filter);

    // Nothing of ours holds the combination: another client takes it.
    const xcb_window_t root = input.root();
    auto* error = xcb_request_check(
        input.connection(),
        xcb_grab_key_checked(input.connection(), 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4,
                             input.keycode("AE01"), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    EXPECT_EQ(error, nullptr) << "a grab was left behind";
    std::free(error);
    xcb_ungrab_key(input.connection(), input.keycode("AE01"), root,
                   XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    xcb_flush(input.connection());
}
