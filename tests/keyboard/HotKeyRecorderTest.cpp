/*
 * Tests the field that records a tool's hot key, driving it with key presses sent through the
 * preferences-style window it sits in. Each test focuses the recorder, which starts recording and
 * pauses the registered hot keys, then presses keys and checks the stored shortcut, the change
 * callback, the field's text and the fake service's registrations. The fixture registers the
 * ruler's action so that its default hot key is registered before each test, and resets the
 * keyboard monitor and every hot key afterwards.
 */
#include "keyboard/HotKeyRecorder.h"

#include "app/KeyboardMonitor.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeHotKeyService.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

class HotKeyRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Declaring the ruler's name stores its default, and giving it an action registers that
        // default with the fake service, which the tests then expect to see paused and restored.
        HotKeys::onKeyUp(hotkeyName(ToolType::ruler), [] {});
        // As the preferences window does: the window holds the focus until a control takes it.
        window.setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override
    {
        // The tests hand the monitor close callbacks that capture their own locals by reference,
        // so it is reset here before those locals are gone.
        KeyboardMonitor::start(nullptr);
        HotKeys::removeAll();
    }

    // A key press as the window system hands it to the recorder's window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // Sent to the QWindow rather than to a widget, so Qt routes it to whichever widget holds
        // the focus, as it would a real key press.
        QApplication::sendEvent(window.windowHandle(), &event);
    }

    void startRecording()
    {
        recorder->setFocus();
        // Delivers the focus-in event, and only that starts recording.
        QApplication::processEvents();
        ASSERT_TRUE(recorder->isRecording());
    }

    test::ScopedSettings settings;
    test::FakeHotKeyService service;
    test::FakeAlert alert;
    std::vector<std::optional<HotKeyShortcut>> changes;
    QWidget window;
    // Owned by the window as its Qt parent. Members are built in order and destroyed in reverse,
    // so the settings and the fake service exist before the recorder and outlive it.
    HotKeyRecorder* recorder = new HotKeyRecorder(
        hotkeyName(ToolType::ruler), [this](const auto& shortcut) { changes.push_back(shortcut); }, &window);
};

TEST_F(HotKeyRecorderTest, showsTheStoredHotKeyAndRecordsACombinationWithItsHotKeysPaused)
{
    EXPECT_EQ(recorder->text(), QString("Ctrl+Alt+Super+2"));

    startRecording();
    // The recording pauses every registered hot key, so the combination pressed next reaches the
    // field instead of running a tool.
    EXPECT_TRUE(service.registrations.empty());
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);

    // Qt's Control maps to modifier::command and Alt to modifier::option, and K is key code 40.
    const HotKeyShortcut recorded(40, modifier::command | modifier::option);
    EXPECT_EQ(HotKeys::getShortcut("shortcut.ruler"), recorded);
    EXPECT_EQ(changes, std::vector<std::optional<HotKeyShortcut>>{recorded});
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->text(), QString("Ctrl+Alt+K"));
    ASSERT_TRUE(service.registrations.contains("shortcut.ruler"));
    EXPECT_EQ(service.registrations.at("shortcut.ruler").combo, recorded.keyCombo());
}

TEST_F(HotKeyRecorderTest, plainKeysAreRefusedAndEscapeCancelsWithoutClosingTheWindow)
{
    int closeRequests = 0;
    KeyboardMonitor::start([&closeRequests] { ++closeRequests; });
    startRecording();
    // Neither a bare key nor Shift alone is accepted, so recording goes on.
    press(Qt::Key_A);
    press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(recorder->isRecording());
    press(Qt::Key_Escape);

    // Escape pressed while recording ends the recording without reaching the monitor's close
    // callback.
    EXPECT_EQ(closeRequests, 0);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(recorder->text(), QString("Ctrl+Alt+Super+2"));
    // Once recording ends, Escape closes the window again.
    press(Qt::Key_Escape);
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(HotKeyRecorderTest, TabPassesThroughAndSpaceRecordsKeepingTheFocusForTheNextTab)
{
    int closeRequests = 0;
    KeyboardMonitor::start([&closeRequests] { ++closeRequests; });
    // Focus that arrives by Tab must not start a recording, or tabbing through the window would
    // swallow every key.
    recorder->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(recorder->hasFocus());
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(service.registrations.contains("shortcut.ruler")) << "the hot keys are paused only while recording";
    // Keys other than Space and Return pass on: Escape still closes the window.
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder->isRecording());
    press(Qt::Key_Escape);
    EXPECT_EQ(closeRequests, 1);

    press(Qt::Key_Space);
    ASSERT_TRUE(recorder->isRecording());
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(HotKeys::getShortcut("shortcut.ruler"), HotKeyShortcut(40, modifier::command | modifier::option));
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(recorder->hasFocus());
    // Return records again; Escape ends that recording, the field keeps the focus.
    press(Qt::Key_Return);
    ASSERT_TRUE(recorder->isRecording());
    press(Qt::Key_Escape);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(recorder->hasFocus());
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(HotKeyRecorderTest, backspaceClearsTheHotKeyForGood)
{
    startRecording();
    press(Qt::Key_Backspace);

    EXPECT_EQ(HotKeys::getShortcut("shortcut.ruler"), std::nullopt);
    EXPECT_EQ(changes, std::vector<std::optional<HotKeyShortcut>>{std::nullopt});
    EXPECT_TRUE(recorder->text().isEmpty());
    EXPECT_FALSE(service.registrations.contains("shortcut.ruler"));
    // The cleared value stays stored, so declaring the name again does not put the default back.
    EXPECT_EQ(hotkeyCombo(ToolType::ruler), std::nullopt); // declaring again brings no default back
}

TEST_F(HotKeyRecorderTest, aCombinationThatCannotBeTakenKeepsTheHotKeyThatWorksAndSaysWhy)
{
    // The ruler's stored default, shown in the field as Ctrl+Alt+Super+2.
    const HotKeyShortcut previous(19, modifier::control | modifier::option | modifier::command);
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(test::FakeHotKeyService&)> arrange;
        QString reason;
    };
    const Case cases[] = {
        // The Lens has Ctrl+Alt+Super+1: one key cannot open two tools.
        {"another tool's", Qt::Key_1, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
         [](test::FakeHotKeyService&) { HotKeys::onKeyUp(hotkeyName(ToolType::lens), [] {}); },
         "It is already the hot key of another tool."},
        // Another application holds Ctrl+Alt+T (a terminal's shortcut, say).
        {"another application's", Qt::Key_T, Qt::ControlModifier | Qt::AltModifier,
         [](test::FakeHotKeyService& fake) {
             // The combination that Ctrl+Alt+T records to, marked as held by another application.
             fake.takenElsewhere.push_back(KeyCombo(modifier::command | modifier::option, std::uint16_t(17)));
         },
         "Another application already uses it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture, so only this case's alert may be counted below; the lens
        // registration from the first case stays in place for the second, on a different
        // combination.
        alert.shown.clear();
        c.arrange(service);
        startRecording();
        press(c.key, c.modifiers);

        EXPECT_FALSE(recorder->isRecording());
        EXPECT_EQ(HotKeys::getShortcut("shortcut.ruler"), previous);
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(recorder->text(), QString("Ctrl+Alt+Super+2"));
        ASSERT_TRUE(service.registrations.contains("shortcut.ruler"));
        EXPECT_EQ(service.registrations.at("shortcut.ruler").combo, previous.keyCombo());
        ASSERT_EQ(alert.shown.size(), 1u);
        EXPECT_TRUE(alert.shown[0].messageText.contains("can't be used as a hot key"))
            << alert.shown[0].messageText.toStdString();
        EXPECT_TRUE(alert.shown[0].informativeText.startsWith(c.reason))
            << alert.shown[0].informativeText.toStdString();
    }
}

} // namespace
