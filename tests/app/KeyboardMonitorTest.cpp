/*
 * Tests the two jobs of KeyboardMonitor. First, it catches Escape before a window sees it and
 * turns it into a close request. Second, it registers one global hot key per tool type that opens,
 * closes or brings back that tool in a ToolBoxStore. Key presses go to each widget's QWindow, and
 * a KeyRecorder shows which keys got through. The hot key tests use a fake service whose release()
 * runs the registered action, on a scoped settings file.
 */
#include "app/KeyboardMonitor.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "keyboard/HotKeys.h"
#include "platform/AppActivation.h"
#include "support/FakeHotKeyService.h"
#include "support/HotKeyDefaults.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

using test::controlOptionCommand;
using test::digitKeyCode;

// Keeps the key code of every press that reaches it. An empty list proves the monitor swallowed
// the key.
class KeyRecorder : public QWidget {
public:
    std::vector<int> pressed;

protected:
    void keyPressEvent(QKeyEvent* event) override { pressed.push_back(event->key()); }
};

// A key press as the window system hands it to a window.
void pressKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // windowHandle() exists only once the widget is shown, so callers show the window before
    // pressing keys.
    QApplication::sendEvent(window.windowHandle(), &press);
}

class KeyboardMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each close request from the monitor adds one to closeRequests.
        KeyboardMonitor::start([this] { ++closeRequests; });
        window.resize(120, 80);
        window.show();
        window.setFocus();
        QApplication::processEvents();
    }
    // Starting with nullptr drops the counting callback, so later tests are not affected by this
    // one.
    void TearDown() override { KeyboardMonitor::start(nullptr); }

    int closeRequests = 0;
    KeyRecorder window;
};

TEST_F(KeyboardMonitorTest, escapeWithAnyModifiersClosesTheActiveWindowAndNeverReachesIt)
{
    pressKey(window, Qt::Key_Escape);
    pressKey(window, Qt::Key_Escape, Qt::ShiftModifier);
    pressKey(window, Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier);

    // Three presses with different modifiers give three requests.
    EXPECT_EQ(closeRequests, 3);
    EXPECT_TRUE(window.pressed.empty());
}

TEST_F(KeyboardMonitorTest, otherKeysGoOnToTheWindow)
{
    pressKey(window, Qt::Key_A);
    pressKey(window, Qt::Key_Return);
    pressKey(window, Qt::Key_W, Qt::ControlModifier);

    EXPECT_EQ(closeRequests, 0);
    // Modifiers are not recorded, so Ctrl+W appears only as Qt::Key_W.
    EXPECT_EQ(window.pressed, (std::vector<int>{Qt::Key_A, Qt::Key_Return, Qt::Key_W}));
}

TEST_F(KeyboardMonitorTest, aModalDialogAPopUpAndAWindowThatKeepsItsEscapeReceiveIt)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    pressKey(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()); // the dialog's own Escape rejected it
    EXPECT_EQ(closeRequests, 0);

    // An open pop-up closes on its Escape; the window below stays.
    QWidget popup(nullptr, Qt::Popup);
    popup.resize(40, 40);
    popup.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    pressKey(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(closeRequests, 0);

    // Unlike the first test, this window's Escape now reaches it and asks for no close.
    KeyboardMonitor::keepOwnEscape(window.windowHandle());
    pressKey(window, Qt::Key_Escape);
    EXPECT_EQ(window.pressed, std::vector<int>{Qt::Key_Escape});
    EXPECT_EQ(closeRequests, 0);
}

class GlobalHotkeysTest : public ::testing::Test {
protected:
    void TearDown() override { HotKeys::removeAll(); }

    test::ScopedSettings settings;
    test::FakeHotKeyService service;
    ToolBoxStore store;
};

TEST_F(GlobalHotkeysTest, oneHotKeyPerToolWithTheDigitDefaults)
{
    KeyboardMonitor::registerGlobalHotkeys(store);

    // One registration per ToolType case, each named "shortcut." plus the type's raw value.
    ASSERT_EQ(service.registrations.size(), 6u);
    for (auto type : allCases<ToolType>()) {
        const QString name = "shortcut." + QString::fromStdString(rawValue(type));
        ASSERT_TRUE(service.registrations.count(name)) << name.toStdString();
        EXPECT_EQ(service.registrations.at(name).combo, KeyCombo(controlOptionCommand, digitKeyCode(type)))
            << name.toStdString();
    }
}

TEST_F(GlobalHotkeysTest, theHotKeyOpensOneToolWhenNoneIsOpenAndClosesThemAllOtherwise)
{
    KeyboardMonitor::registerGlobalHotkeys(store);
    const KeyCombo lensKey(controlOptionCommand, digitKeyCode(ToolType::lens));

    // release() reports whether a registered combo matched. No lens was open, so one opens.
    ASSERT_TRUE(service.release(lensKey));
    EXPECT_EQ(store.toolMap().at(ToolType::lens).size(), 1u);

    store.openTool(ToolType::lens);
    ASSERT_EQ(store.toolMap().at(ToolType::lens).size(), 2u);
    // Two lenses are open, and a single release closes both.
    service.release(lensKey);
    EXPECT_TRUE(store.toolMap().at(ToolType::lens).empty());

    // Other tools are not touched.
    service.release(KeyCombo(controlOptionCommand, digitKeyCode(ToolType::crosshair)));
    EXPECT_EQ(store.toolMap().at(ToolType::crosshair).size(), 1u);
    EXPECT_TRUE(store.toolMap().at(ToolType::lens).empty());
}

TEST_F(GlobalHotkeysTest, AfterHideTheHotKeyOfAnOpenToolBringsItBackRatherThanClosingIt)
{
    std::vector<ToolType> shown;
    // The second argument is called with the tool type when a hidden application comes back to
    // show an open tool.
    KeyboardMonitor::registerGlobalHotkeys(store, [&shown](ToolType type) { shown.push_back(type); });
    const KeyCombo lensKey(controlOptionCommand, digitKeyCode(ToolType::lens));
    store.openTool(ToolType::lens);
    QWidget lensWindow; // stands for the open Lens's window
    lensWindow.show();

    AppActivation::hide();
    ASSERT_FALSE(lensWindow.isVisible());
    service.release(lensKey);
    EXPECT_FALSE(AppActivation::isHidden());
    EXPECT_TRUE(lensWindow.isVisible());
    EXPECT_EQ(store.toolMap().at(ToolType::lens).size(), 1u);
    EXPECT_EQ(shown, std::vector<ToolType>{ToolType::lens});

    // Shown again, the same key closes it as before.
    service.release(lensKey);
    EXPECT_TRUE(store.toolMap().at(ToolType::lens).empty());
    // Hidden with the tool closed, the key opens one (and the application comes back).
    AppActivation::hide();
    service.release(lensKey);
    EXPECT_FALSE(AppActivation::isHidden());
    EXPECT_EQ(store.toolMap().at(ToolType::lens).size(), 1u);
    // The last release opened a new lens rather than showing one, so the callback was not called
    // again.
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
