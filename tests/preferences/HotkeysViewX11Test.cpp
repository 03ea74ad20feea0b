// The Hotkeys tab on a real X server: XTEST clicks into a tool's recorder and types a new
// combination, and the global grabs on the root window follow at once.
#include "preferences/HotkeysView.h"

#include "app/KeyboardMonitor.h"
#include "app/ToolBox.h"
#include "common/PreferencesStore.h"
#include "keyboard/HotKeyRecorder.h"
#include "keyboard/HotKeys.h"
#include "platform/x11/X11HotKeyService.h"
#include "platform/x11/X11KeyHandles.h"
#include "preferences/PreferencesView.h"
#include "preferences/PreferencesWindow.h"
#include "support/FakeAppActivation.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

namespace {

using Keys = std::vector<std::string>;
// XKB key names for left Control, left Alt and left Super; as modifier masks they correspond to
// controlOptionCommandMask.
const Keys controlOptionCommand{"LCTL", "LALT", "LWIN"};
const Keys commandShift{"LCTL", "LFSH"}; // command is Ctrl

class HotkeysViewX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run with QT_QPA_PLATFORM=xcb";
        // Fixing the layout to us ties the XKB key names used below to known keys, for example
        // AC08 to K.
        QProcess::execute("setxkbmap", {"us"});
        // A second connection of the test's own sends the fake input and makes the grab probes.
        connection.reset(xcb_connect(nullptr, nullptr));
        ASSERT_FALSE(xcb_connection_has_error(connection.get()));
        // The root window of the first screen, where global hot keys are grabbed.
        root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        std::string error;
        // The keymap turns XKB key names into keycodes for XTEST and the grab probes.
        keymap = x11::loadCoreKeymap(&error);
        ASSERT_TRUE(keymap) << error;
        service = x11::X11HotKeyService::create();
        ASSERT_TRUE(service);
        // Registered as the shared service, so the hot keys registered below grab through it.
        HotKeyService::setShared(service.get());

        // Nothing reopens and no palette: the preferences are the only window.
        ToolBoxStore::Keys::openTools().write({});
        ToolBoxStore::Keys::open().write(false);
        ToolBoxStore::Keys::showWelcome().write(false);
        toolBox = std::make_unique<ToolBox>();
        toolBox->start();
        // Registers the stored hot keys, which grabs their combinations on the root window.
        KeyboardMonitor::registerGlobalHotkeys(toolBox->store);
        toolBox->store.openPreferences(1);
        ASSERT_TRUE(test::runUntil([this] { return toolBox->preferencesWindow() != nullptr; }));
        auto* window = static_cast<PreferencesWindow*>(toolBox->preferencesWindow());
        view = dynamic_cast<HotkeysView*>(window->view()->tabView());
        ASSERT_NE(view, nullptr);
        // The window must be active for the typed keys to reach the recorder.
        window->activateWindow();
        ASSERT_TRUE(test::runUntil([window] { return window->isActiveWindow(); }));
    }

    void TearDown() override
    {
        // The toolbox goes first, then the registrations, and only then the service they were made
        // through.
        toolBox.reset();
        HotKeys::removeAll();
        HotKeyService::setShared(nullptr);
        service.reset();
        // Opening the preferences set the tab to 1; putting it back to 0 keeps later tests from
        // starting on the Hotkeys tab.
        PreferencesStore::shared().selectedTab = 0;
        QProcess::execute("setxkbmap", {"us"});
    }

    xcb_keycode_t keycode(const std::string& name) const
    {
        // Looks up the key name in the loaded keymap. Under xkbcommon, X11 core keycodes equal XKB
        // keycodes, so the cast passes the value through.
        return static_cast<xcb_keycode_t>(xkb_keymap_key_by_name(keymap->keymap.get(), name.c_str()));
    }

    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0)
    {
        // XTEST motion events move to absolute root coordinates, so only they name the root
        // window; key and button events name none. The flush sends the event at once.
        xcb_test_fake_input(connection.get(), type, detail, XCB_CURRENT_TIME,
                            type == XCB_MOTION_NOTIFY ? root : XCB_NONE, x, y, 0);
        xcb_flush(connection.get());
    }

    void tap(const Keys& modifiers, const std::string& key)
    {
        // Modifiers go down in order, the key is pressed and released, and then the modifiers come
        // up in reverse.
        for (const auto& name : modifiers)
            fake(XCB_KEY_PRESS, keycode(name));
        fake(XCB_KEY_PRESS, keycode(key));
        fake(XCB_KEY_RELEASE, keycode(key));
        for (auto name = modifiers.rbegin(); name != modifiers.rend(); ++name)
            fake(XCB_KEY_RELEASE, keycode(*name));
    }

    // The pointer clicks into the recorder, which starts recording.
    void clickRecorder(ToolType type)
    {
        HotKeyRecorder* recorder = view->recorder(type);
        const QPoint centre = recorder->mapToGlobal(recorder->rect().center());
        // The pointer moves to the recorder's centre in global coordinates, then button 1 is
        // pressed and released there.
        fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(centre.x()), static_cast<std::int16_t>(centre.y()));
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
        ASSERT_TRUE(test::runUntil([recorder] { return recorder->isRecording(); }));
    }

    // Whether some client holds a passive grab of the combination on the root window: grabbing
    // it from a second connection fails exactly then.
    bool isGrabbed(std::uint16_t modifiers, const std::string& key)
    {
        const auto cookie = xcb_grab_key_checked(connection.get(), 0, root, modifiers, keycode(key),
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection.get(), cookie);
        // The probe's own grab succeeded, so nobody else held the combination. It is released
        // again so the probe leaves no grab behind.
        if (!error) {
            xcb_ungrab_key(connection.get(), keycode(key), root, modifiers);
            xcb_flush(connection.get());
            return false;
        }
        // The error reply is allocated by xcb and is freed by the caller.
        free(error);
        return true;
    }

    // How many instances of the tool are open right now.
    std::size_t open(ToolType type) const { return toolBox->instances().at(type).size(); }

    // Mod1 and Mod4 are where Alt and Super sit in the usual us modifier mapping.
    static constexpr std::uint16_t controlOptionCommandMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    static constexpr std::uint16_t commandShiftMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

    // These members keep settings and activation isolated for each test.
    test::ScopedSettings settings;
    test::FakeAppActivation activation;
    x11::XcbConnection connection;
    xcb_window_t root = XCB_NONE;
    std::optional<x11::CoreKeymap> keymap;
    std::unique_ptr<x11::X11HotKeyService> service;
    std::unique_ptr<ToolBox> toolBox;
    HotkeysView* view = nullptr;
};

} // namespace

TEST_F(HotkeysViewX11, ARecordedRulerHotKeyOpensTheRulerAndTheOldOneIsReleased)
{
    // The Ruler's default is Control, Alt and Super with AE02, the 2 key, matching
    // "Ctrl+Alt+Super+2" in HotkeysViewTest.
    ASSERT_TRUE(isGrabbed(controlOptionCommandMask, "AE02"));
    ASSERT_FALSE(isGrabbed(commandShiftMask, "AC08"));

    clickRecorder(ToolType::ruler);
    tap(commandShift, "AC08"); // K
    // Recording ends once a full combination has been typed.
    ASSERT_TRUE(test::runUntil([this] { return !view->recorder(ToolType::ruler)->isRecording(); }));
    const auto recorded = HotKeys::getShortcut("shortcut.ruler");
    ASSERT_TRUE(recorded);
    // The combination is stored as Cmd+Shift+K but shown as Ctrl+Shift+K, because Command maps to
    // Ctrl here.
    EXPECT_EQ(recorded->keyCombo(), KeyCombo::fromString("Cmd+Shift+K"));
    EXPECT_EQ(view->recorder(ToolType::ruler)->text(), "Ctrl+Shift+K");
    // The grab changes after the recording, not in the same call, so the test waits for it.
    ASSERT_TRUE(test::runUntil([this] { return isGrabbed(commandShiftMask, "AC08"); }));
    EXPECT_FALSE(isGrabbed(controlOptionCommandMask, "AE02"));
    EXPECT_TRUE(isGrabbed(controlOptionCommandMask, "AE01")); // the other tools keep theirs

    // Typing the new combination now opens the Ruler through the global grab.
    tap(commandShift, "AC08");
    ASSERT_TRUE(test::runUntil([this] { return open(ToolType::ruler) == 1; }));

    // The old key does nothing: the Lens key pressed after it opens the Lens, and the Ruler is
    // still open.
    tap(controlOptionCommand, "AE02");
    // The Lens key is typed after the old Ruler key, so seeing the Lens open shows that the old
    // key's events were already handled.
    tap(controlOptionCommand, "AE01");
    ASSERT_TRUE(test::runUntil([this] { return open(ToolType::lens) == 1; }));
    EXPECT_EQ(open(ToolType::ruler), 1u);
}

TEST_F(HotkeysViewX11, AClearedHotKeyGrabsNothing)
{
    clickRecorder(ToolType::ruler);
    // Backspace with no modifiers clears the shortcut instead of recording a combination.
    tap({}, "BKSP");
    ASSERT_TRUE(test::runUntil([this] { return !view->recorder(ToolType::ruler)->isRecording(); }));
    EXPECT_EQ(HotKeys::getShortcut("shortcut.ruler"), std::nullopt);
    EXPECT_TRUE(view->recorder(ToolType::ruler)->text().isEmpty());
    // Waiting until the Lens grab is back shows the re-registration has finished before the
    // Ruler's old key is probed.
    ASSERT_TRUE(test::runUntil([this] { return isGrabbed(controlOptionCommandMask, "AE01"); }));
    EXPECT_FALSE(isGrabbed(controlOptionCommandMask, "AE02"));

    // Once the Lens opens, the cleared key had its turn and opened nothing.
    tap(controlOptionCommand, "AE02");
    tap(controlOptionCommand, "AE01");
    ASSERT_TRUE(test::runUntil([this] { return open(ToolType::lens) == 1; }));
    EXPECT_EQ(open(ToolType::ruler), 0u);
}
