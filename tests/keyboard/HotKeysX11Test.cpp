// Global hot keys on a real X server: XTEST presses physical keys while no window of ours has
// the focus, and the grabs on the root window bring them to the registered actions.
#include "app/ToolBoxStore.h"
#include "app/KeyboardMonitor.h"
#include "keyboard/HotKeys.h"
#include "app/KeyboardMonitor.h"
#include "platform/x11/X11HotKeyService.h"
#include "platform/x11/X11KeyHandles.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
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
        connection.reset(xcb_connect(nullptr, nullptr));
        ASSERT_FALSE(xcb_connection_has_error(connection.get()));
        std::string error;
        keymap = x11::loadCoreKeymap(&error);
        ASSERT_TRUE(keymap) << error;
        service = x11::X11HotKeyService::create();
        ASSERT_TRUE(service) << "run with QT_QPA_PLATFORM=xcb";
        HotKeyService::setShared(service.get());
        HotKeys::onKeyUp(hotkeyName(ToolType::lens), [this] { ++lensRuns; });
    }

    void TearDown() override
    {
        HotKeys::removeAll();
        HotKeyService::setShared(nullptr);
        service.reset();
        QProcess::execute("setxkbmap", {"us"});
    }

    xcb_keycode_t keycode(const std::string& name) const
    {
        return static_cast<xcb_keycode_t>(xkb_keymap_key_by_name(keymap->keymap.get(), name.c_str()));
    }

    void fake(std::uint8_t type, const std::string& name)
    {
        xcb_test_fake_input(connection.get(), type, keycode(name), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection.get());
    }

    void hold(const std::vector<std::string>& modifiers, const std::string& key)
    {
        for (const auto& name : modifiers)
            fake(XCB_KEY_PRESS, name);
        fake(XCB_KEY_PRESS, key);
    }

    void release(const std::vector<std::string>& modifiers, const std::string& key)
    {
        fake(XCB_KEY_RELEASE, key);
        for (auto name = modifiers.rbegin(); name != modifiers.rend(); ++name)
            fake(XCB_KEY_RELEASE, *name);
    }

    void tap(const std::vector<std::string>& modifiers, const std::string& key)
    {
        hold(modifiers, key);
        release(modifiers, key);
    }

    // Lets the events arrive and the queued actions run.
    static void settle(int milliseconds = 300)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    test::ScopedSettings settings;
    x11::XcbConnection connection;
    std::optional<x11::CoreKeymap> keymap;
    std::unique_ptr<x11::X11HotKeyService> service;
    int lensRuns = 0;
};

} // namespace

TEST_F(HotKeysX11, thePressDoesNothingAndTheReleaseActsOnce)
{
    hold(controlOptionCommand, "AE01");
    settle();
    EXPECT_EQ(lensRuns, 0);

    release(controlOptionCommand, "AE01");
    ASSERT_TRUE(test::runUntil([this] { return lensRuns == 1; }));
    settle();
    EXPECT_EQ(lensRuns, 1);

    tap(controlOptionCommand, "AE01");
    EXPECT_TRUE(test::runUntil([this] { return lensRuns == 2; }));
}

TEST_F(HotKeysX11, otherCombinationsOfTheKeyAreLeftAlone)
{
    tap({"LCTL", "LALT"}, "AE01");
    tap({}, "AE01");
    tap(controlOptionCommand, "AE02");
    settle();
    EXPECT_EQ(lensRuns, 0);
}

TEST_F(HotKeysX11, theHotKeyWorksWithNumLockAndCapsLockOn)
{
    tap({}, "NMLK");
    tap({}, "CAPS");
    tap(controlOptionCommand, "AE01");
    const bool acted = test::runUntil([this] { return lensRuns == 1; });
    tap({}, "CAPS");
    tap({}, "NMLK");
    EXPECT_TRUE(acted);
}

TEST_F(HotKeysX11, aHeldKeyActsOnceForAllItsRepeats)
{
    PressCounter counter(keycode("AE01"));
    QCoreApplication::instance()->installNativeEventFilter(&counter);
    hold(controlOptionCommand, "AE01");
    settle(1500); // past the repeat delay
    const int pressesWhileHeld = counter.presses;
    release(controlOptionCommand, "AE01");
    settle();
    QCoreApplication::instance()->removeNativeEventFilter(&counter);

    EXPECT_GT(pressesWhileHeld, 1) << "the server did not repeat the key";
    EXPECT_EQ(lensRuns, 1);
}

TEST_F(HotKeysX11, aRecordedShortcutReplacesTheGrabAndAClearedOneGrabsNothing)
{
    HotKeys::setShortcut("shortcut.lens", HotKeyShortcut(0, modifier::option | modifier::shift));
    tap(controlOptionCommand, "AE01");
    tap({"LALT", "LFSH"}, "AC01");
    ASSERT_TRUE(test::runUntil([this] { return lensRuns == 1; }));

    HotKeys::setShortcut("shortcut.lens", std::nullopt);
    tap({"LALT", "LFSH"}, "AC01");
    settle();
    EXPECT_EQ(lensRuns, 1);
}

TEST_F(HotKeysX11, aCombinationAnotherClientHoldsGivesOneLine)
{
    // Another client grabs control + option + command + 7 first.
    x11::XcbConnection other(xcb_connect(nullptr, nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
    xcb_grab_key(other.get(), 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4, keycode("AE07"),
        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // A round trip: the grab is in place before ours is tried.
    std::free(xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));

    ::testing::internal::CaptureStderr();
    const bool registered = HotKeys::setShortcut(
        "shortcut.lens", HotKeyShortcut(26, modifier::control | modifier::option | modifier::command));
    const std::string output = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(registered);
    EXPECT_EQ(output, "Hot key Ctrl+Alt+Super+7 (shortcut.lens) is already grabbed by another X client; it stays off.\n");
    // The default combination was given up with the change.
    tap(controlOptionCommand, "AE01");
    settle();
    EXPECT_EQ(lensRuns, 0);
}

TEST_F(HotKeysX11, aLayoutChangeKeepsTheHotKeyOnItsPhysicalKey)
{
    ASSERT_EQ(QProcess::execute("setxkbmap", {"fr"}), 0);
    settle(); // the mapping notifications arrive and the grabs are renewed
    tap(controlOptionCommand, "AE01"); // "&" on the French layout, the same key
    EXPECT_TRUE(test::runUntil([this] { return lensRuns == 1; }));
}

TEST_F(HotKeysX11, theLensHotKeyOpensOneLensOnReleaseAndClosesItNextTime)
{
    ToolBoxStore store;
    KeyboardMonitor::registerGlobalHotkeys(store);
    const auto lenses = [&store] { return store.toolMap().at(ToolType::lens).size(); };

    hold(controlOptionCommand, "AE01");
    settle();
    EXPECT_EQ(lenses(), 0u);
    release(controlOptionCommand, "AE01");
    ASSERT_TRUE(test::runUntil([&] { return lenses() == 1; }));
    settle();
    EXPECT_EQ(lenses(), 1u);

    tap(controlOptionCommand, "AE01");
    EXPECT_TRUE(test::runUntil([&] { return lenses() == 0; }));
}
