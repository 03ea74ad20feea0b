// Real key events on a real X server: XTEST presses physical keys into a window of ours, under
// the US and the French layouts.
#include "keyboard/KeyCombo.h"
#include "keyboard/Keyboard.h"
#include "keyboard/QtKeyTranslation.h"
#include "keyboard/UsKeyLayout.h"
#include "platform/x11/X11KeyLayout.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

namespace {

class KeyProbe : public QWidget {
public:
    std::vector<KeyEvent> events;

protected:
    void keyPressEvent(QKeyEvent* event) override { record(*event); }
    void keyReleaseEvent(QKeyEvent* event) override { record(*event); }

private:
    void record(const QKeyEvent& event)
    {
        if (const auto translated = translateKeyEvent(event))
            events.push_back(*translated);
    }
};

bool setLayout(const QString& layout) { return QProcess::execute("setxkbmap", {layout}) == 0; }

class KeyboardX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run with QT_QPA_PLATFORM=xcb";
        ASSERT_TRUE(setLayout("us"));
        probe.setGeometry(100, 100, 200, 120);
        probe.show();
        probe.activateWindow();
        // Qt may take the window for active before the window manager has handed it the keyboard
        // (KWin does): keys pressed in between go to the manager's own window.
        ASSERT_TRUE(test::runUntil([this] { return probe.isActiveWindow() && test::hasServerFocus(probe); }));
    }

    void TearDown() override
    {
        setLayout("us");
        Keyboard::useLayoutProvider(std::make_shared<UsKeyLayout>());
    }

    // Presses the modifier keys and the key (XKB key names), then releases all of them, and
    // gives the combination the window made of the key's press.
    std::optional<KeyCombo> press(const std::vector<std::string>& modifiers, const std::string& key)
    {
        probe.events.clear();
        input.tap(modifiers, key);
        const std::size_t expected = 2 * (modifiers.size() + 1);
        test::runUntil([&] { return probe.events.size() >= expected; });
        for (const KeyEvent& event : probe.events) {
            if (!event.isModifierChange && !event.isKeyUp)
                return KeyCombo::fromEvent(event);
        }
        return std::nullopt;
    }

    test::XTestInput input;
    KeyProbe probe;
};

} // namespace

TEST_F(KeyboardX11, PhysicalKeysGiveTheCombinationsOfTheirTexts)
{
    Keyboard::useLayoutProvider(Keyboard::systemLayoutProvider());
    struct Row {
        std::vector<std::string> modifiers;
        std::string key;
        const char* text;
        const char* pressed; // as users here read it (Cmd is Ctrl, Option is Alt, Ctrl is Super)
    };
    const Row rows[] = {
        {{"LCTL", "LFSH"}, "AC01", "Cmd+Shift+A", "Ctrl+Shift+A"},
        {{"LALT"}, "SPCE", "Option+Space", "Alt+Space"},
        {{"LWIN", "LCTL"}, "AE05", "Ctrl+Cmd+5", "Super+Ctrl+5"},
        {{}, "KP5", "Keypad5", "KP5"},
        {{"LFSH"}, "LEFT", "Shift+Left", "Shift+Left"},
        {{}, "ESC", "Escape", "Escape"},
        {{"RCTL"}, "FK01", "Cmd+F1", "Ctrl+F1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        if (!test::reachesTheApplication(row.pressed))
            continue;
        EXPECT_EQ(press(row.modifiers, row.key), KeyCombo::fromString(row.text));
    }
}

TEST_F(KeyboardX11, ModifierAloneGivesTheModifiersOnlyForm)
{
    press({"LCTL"}, "LFSH");
    ASSERT_FALSE(probe.events.empty());
    // Ctrl held, then shift pressed: command and shift, no key.
    const KeyEvent& shiftDown = probe.events.at(1);
    EXPECT_TRUE(shiftDown.isModifierChange);
    EXPECT_EQ(KeyCombo::fromEvent(shiftDown), KeyCombo(modifier::command | modifier::shift, std::nullopt));
    EXPECT_EQ(KeyCombo::fromEvent(shiftDown).description(), QString::fromUtf8("⇧ ⌘ "));
}

TEST_F(KeyboardX11, LabelsAndTextsFollowTheLayoutWhileKeysStayPhysical)
{
    Keyboard::useLayoutProvider(Keyboard::systemLayoutProvider());
    EXPECT_EQ(Keyboard::displayName(18), "1");
    EXPECT_EQ(Keyboard::displayName(0), "a");
    EXPECT_EQ(Keyboard::displayName(56), QString(QChar(0))); // shift produces nothing

    ASSERT_TRUE(setLayout("fr"));
    Keyboard::useLayoutProvider(Keyboard::systemLayoutProvider());
    EXPECT_EQ(Keyboard::displayName(18), "&");
    EXPECT_EQ(Keyboard::displayName(0), "q");
    EXPECT_EQ(Keyboard::displayName(12), "a");
    EXPECT_EQ(Keyboard::displayName(33), "^"); // a dead key shows its accent
    EXPECT_EQ(KeyCombo(modifier::command, 18).description(), QString::fromUtf8("⌘ &"));
    // "A" now names the key where the French layout has its a.
    EXPECT_EQ(press({"LCTL"}, "AD01"), KeyCombo::fromString("Cmd+A"));
    EXPECT_EQ(press({"LCTL"}, "AE01"), KeyCombo::fromString("Cmd+&"));
    EXPECT_EQ(press({}, "AC01"), KeyCombo::fromString("Q"));
}

TEST_F(KeyboardX11, UnreachableServerFallsBackToTheUsLayoutWithOneLine)
{
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4097");
    ::testing::internal::CaptureStdout();
    Keyboard::useLayoutProvider(Keyboard::systemLayoutProvider());
    const std::string output = ::testing::internal::GetCapturedStdout();
    qputenv("DISPLAY", display);
    EXPECT_EQ(output, "Keyboard layout unavailable (cannot connect to the X server), using the US layout\n");
    EXPECT_EQ(Keyboard::displayName(18), "1");
    EXPECT_EQ(Keyboard::displayName(12), "q");
}

// The fallback table must be what the server's own us layout shows, key for key.
TEST_F(KeyboardX11, UsTableAgreesWithTheServersUsLayout)
{
    std::string error;
    const auto server = X11KeyLayout::load(&error);
    ASSERT_TRUE(server) << error;
    const UsKeyLayout table;
    for (std::uint16_t code = 0; code < 128; ++code) {
        if (Keyboard::keyLabels().count(code))
            continue; // shown by its fixed label whatever the layout says
        EXPECT_EQ(table.keyOutput(code), server->keyOutput(code)) << "key code " << code;
    }
}
