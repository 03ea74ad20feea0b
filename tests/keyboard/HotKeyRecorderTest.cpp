#include "keyboard/HotKeyRecorder.h"

#include "app/KeyboardMonitor.h"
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
        HotKeys::onKeyUp(hotkeyName(ToolType::ruler), [] {});
        window.show();
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override
    {
        KeyboardMonitor::start(nullptr);
        HotKeys::removeAll();
    }

    // A key press as the window system hands it to the recorder's window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(window.windowHandle(), &event);
    }

    void startRecording()
    {
        recorder->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(recorder->isRecording());
    }

    test::ScopedSettings settings;
    test::FakeHotKeyService service;
    std::vector<std::optional<HotKeyShortcut>> changes;
    QWidget window;
    HotKeyRecorder* recorder = new HotKeyRecorder(
        hotkeyName(ToolType::ruler), [this](const auto& shortcut) { changes.push_back(shortcut); }, &window);
};

TEST_F(HotKeyRecorderTest, showsTheStoredHotKeyAndRecordsACombinationWithItsHotKeysPaused)
{
    EXPECT_EQ(recorder->text(), QString("Ctrl+Alt+Super+2"));

    startRecording();
    EXPECT_TRUE(service.registrations.empty());
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);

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
    press(Qt::Key_A);
    press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(recorder->isRecording());
    press(Qt::Key_Escape);

    EXPECT_EQ(closeRequests, 0);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(recorder->text(), QString("Ctrl+Alt+Super+2"));
    // Once recording ends, Escape closes the window again.
    press(Qt::Key_Escape);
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
    EXPECT_EQ(hotkeyCombo(ToolType::ruler), std::nullopt); // declaring again brings no default back
}

} // namespace
