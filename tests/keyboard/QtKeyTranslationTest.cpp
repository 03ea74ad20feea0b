/*
 * Checks that Qt key codes and modifiers become KeyEvents whose combinations equal the texts users
 * write. As the rows show, Qt's Control maps to command, Alt to option and Meta to control.
 * Shifted symbols resolve to the US key that produces them, and the keypad modifier picks keypad
 * keys except for arrows. Modifier keys pressed alone become modifier changes that carry no key.
 */
#include "KeyboardTestLayouts.h"

#include "keyboard/KeyCombo.h"
#include "keyboard/QtKeyTranslation.h"

using namespace solvandra;
using QtKeyTranslation_ = test::UsLayoutTest;

TEST_F(QtKeyTranslation_, KeysOfTheUsLayoutGiveTheCombinationOfTheirText)
{
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    // Key_Exclam with shift becomes Shift+1 and Key_Question becomes Shift+Cmd+/, so translation
    // finds the unshifted US key. Backtab turns back into Shift+Tab.
    const Row rows[] = {
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "Cmd+Shift+A"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "Shift+1"},
        {Qt::Key_5, Qt::MetaModifier | Qt::AltModifier, "Ctrl+Option+5"},
        {Qt::Key_5, Qt::KeypadModifier, "Keypad5"},
        {Qt::Key_Plus, Qt::KeypadModifier, "KeypadPlus"},
        {Qt::Key_Enter, Qt::KeypadModifier, "KeypadEnter"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier, "Shift+Left"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Question, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Cmd+/"},
        {Qt::Key_F12, Qt::NoModifier, "F12"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The last argument marks a release; false builds a press.
        const auto event = keyEventFromQtKey(row.key, row.modifiers, false);
        ASSERT_TRUE(event);
        // Ordinary keys are not modifier changes, or fromEvent would drop their key code.
        EXPECT_FALSE(event->isModifierChange);
        EXPECT_EQ(KeyCombo::fromEvent(*event), KeyCombo::fromString(row.text));
    }
    // A Qt key with no code in the table, such as volume up, translates to nothing.
    EXPECT_EQ(keyEventFromQtKey(Qt::Key_VolumeUp, Qt::NoModifier, false), std::nullopt);
}

// A modifier key's own flag is added on press and removed on release. Control pressed with shift
// held gives command and shift. Its release, reported with both flags, leaves shift only.
TEST_F(QtKeyTranslation_, ModifierKeysAloneAreModifierChanges)
{
    const auto press = keyEventFromQtKey(Qt::Key_Control, Qt::ShiftModifier, false);
    ASSERT_TRUE(press);
    EXPECT_TRUE(press->isModifierChange);
    EXPECT_EQ(KeyCombo::fromEvent(*press), KeyCombo(modifier::command | modifier::shift, std::nullopt));
    const auto release = keyEventFromQtKey(Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier, true);
    ASSERT_TRUE(release);
    EXPECT_EQ(KeyCombo::fromEvent(*release), KeyCombo(modifier::shift, std::nullopt));
    // Meta alone maps to the control flag.
    EXPECT_EQ(KeyCombo::fromEvent(*keyEventFromQtKey(Qt::Key_Meta, Qt::NoModifier, false)).modifiers,
              modifier::control);
}

// Events built without any native code still translate through the Qt key: Z with Alt gives code
// 6, and a release sets the last KeyEvent field.
TEST_F(QtKeyTranslation_, TranslatesQtEventsOffscreen)
{
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::AltModifier);
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(translateKeyEvent(press), (KeyEvent{6, modifier::option, false, false}));
    EXPECT_EQ(translateKeyEvent(release), (KeyEvent{6, modifier::option, false, true}));
}
