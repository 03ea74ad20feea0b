/*
 * Turns Qt key events into the application's KeyEvent. The window system's native translation is
 * tried first, then Qt's key is read against fixed tables of virtual key codes. Modifier keys are
 * matched first and produce modifier-change events. Other keys go through the keypad tables when
 * Qt flags a keypad event, then through letters, digits and the table of punctuation and named
 * keys. Qt's Ctrl, Alt and Meta become command, option and control, both in the event flags and in
 * the modifier keys' own flags.
 */
#include "keyboard/QtKeyTranslation.h"

#include "platform/WindowSystem.h"

#include <array>
#include <utility>

namespace solvandra {

namespace {

using KeyMapping = std::pair<int, std::uint16_t>;

// Indexed by the letter's offset from Qt::Key_A. Qt's letter and digit key values are contiguous,
// so Key_C reads the third entry.
constexpr std::array<std::uint16_t, 26> letterCodes{0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                                    45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
// Shared with the shifted symbols in otherKeys: Key_Exclam and Key_1 (digitCodes[1]) both give 18,
// so a shifted digit lands on the digit's own key.
constexpr std::array<std::uint16_t, 10> digitCodes{29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
constexpr std::array<std::uint16_t, 10> keypadDigitCodes{82, 83, 84, 85, 86, 87, 88, 89, 91, 92};

// Punctuation, shifted symbols (Qt reports the produced character), and keys without a character.
constexpr KeyMapping otherKeys[] = {
    {Qt::Key_Exclam, 18},       {Qt::Key_At, 19},          {Qt::Key_NumberSign, 20},  {Qt::Key_Dollar, 21},
    {Qt::Key_Percent, 23},      {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26},   {Qt::Key_Asterisk, 28},
    {Qt::Key_ParenLeft, 25},    {Qt::Key_ParenRight, 29},  {Qt::Key_Minus, 27},       {Qt::Key_Underscore, 27},
    {Qt::Key_Equal, 24},        {Qt::Key_Plus, 24},        {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33},
    {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30},  {Qt::Key_Backslash, 42},   {Qt::Key_Bar, 42},
    {Qt::Key_Semicolon, 41},    {Qt::Key_Colon, 41},       {Qt::Key_Apostrophe, 39},  {Qt::Key_QuoteDbl, 39},
    {Qt::Key_Comma, 43},        {Qt::Key_Less, 43},        {Qt::Key_Period, 47},      {Qt::Key_Greater, 47},
    {Qt::Key_Slash, 44},        {Qt::Key_Question, 44},    {Qt::Key_QuoteLeft, 50},   {Qt::Key_AsciiTilde, 50},
    {Qt::Key_Return, 36},       {Qt::Key_Enter, 76},       {Qt::Key_Escape, 53},      {Qt::Key_Tab, 48},
    {Qt::Key_Backtab, 48},      {Qt::Key_Space, 49},       {Qt::Key_Backspace, 51},   {Qt::Key_Delete, 117},
    {Qt::Key_Home, 115},        {Qt::Key_End, 119},        {Qt::Key_PageUp, 116},     {Qt::Key_PageDown, 121},
    {Qt::Key_Left, 123},        {Qt::Key_Right, 124},      {Qt::Key_Down, 125},       {Qt::Key_Up, 126},
    {Qt::Key_Insert, 114},      {Qt::Key_Help, 114},       {Qt::Key_Clear, 71},       {Qt::Key_NumLock, 71},
    {Qt::Key_F1, 122},          {Qt::Key_F2, 120},         {Qt::Key_F3, 99},          {Qt::Key_F4, 118},
    {Qt::Key_F5, 96},           {Qt::Key_F6, 97},          {Qt::Key_F7, 98},          {Qt::Key_F8, 100},
    {Qt::Key_F9, 101},          {Qt::Key_F10, 109},        {Qt::Key_F11, 103},        {Qt::Key_F12, 111},
    {Qt::Key_F13, 105},         {Qt::Key_F14, 107},        {Qt::Key_F15, 113},        {Qt::Key_F16, 106},
    {Qt::Key_F17, 64},          {Qt::Key_F18, 79},         {Qt::Key_F19, 80},         {Qt::Key_F20, 90},
};

// Keys on the keypad, when Qt flags the event as a keypad event.
constexpr KeyMapping keypadKeys[] = {
    {Qt::Key_Period, 65}, {Qt::Key_Comma, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69},  {Qt::Key_Slash, 75},
    {Qt::Key_Minus, 78},  {Qt::Key_Equal, 81}, {Qt::Key_Enter, 76},    {Qt::Key_Clear, 71},
};

// A modifier key's Qt key, the code its event carries, and the flag it sets or clears. Left and
// right keys can share a flag while carrying different codes.
struct ModifierKey {
    int key;
    std::uint16_t keyCode;
    ModifierFlags flag;
};

constexpr ModifierKey modifierKeys[] = {
    {Qt::Key_Shift, 56, modifier::shift},     {Qt::Key_Control, 55, modifier::command},
    {Qt::Key_Alt, 58, modifier::option},      {Qt::Key_AltGr, 61, modifier::option},
    {Qt::Key_Meta, 59, modifier::control},    {Qt::Key_Super_L, 59, modifier::control},
    {Qt::Key_Super_R, 62, modifier::control}, {Qt::Key_CapsLock, 57, modifier::capsLock},
};

// A linear scan; a Qt key absent from the table gives none, and among duplicate keys the first
// entry would win.
template <std::size_t N> std::optional<std::uint16_t> lookUp(const KeyMapping (&table)[N], int key)
{
    for (const auto& [qtKey, code] : table) {
        if (qtKey == key)
            return code;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> characterKeyCode(int key, bool onKeypad)
{
    // The keypad tables come first so that a keypad digit or operator keeps its own code; a keypad
    // key missing from them falls through to the general tables.
    if (onKeypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return keypadDigitCodes[key - Qt::Key_0];
        if (const auto code = lookUp(keypadKeys, key))
            return code;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return letterCodes[key - Qt::Key_A];
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return digitCodes[key - Qt::Key_0];
    // The keypad flag plays no part here, so Key_Plus off the keypad gives the code it shares with
    // Key_Equal.
    return lookUp(otherKeys, key);
}

} // namespace

ModifierFlags flagsOf(Qt::KeyboardModifiers modifiers)
{
    ModifierFlags flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= modifier::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= modifier::command;
    if (modifiers & Qt::AltModifier)
        flags |= modifier::option;
    if (modifiers & Qt::MetaModifier)
        flags |= modifier::control;
    // The keypad bit is carried into the event flags; characterKeyCode reads the same bit from
    // Qt's modifiers to choose the keypad tables.
    if (modifiers & Qt::KeypadModifier)
        flags |= modifier::numericPad;
    return flags;
}

std::optional<KeyEvent> keyEventFromQtKey(int key, Qt::KeyboardModifiers modifiers, bool isKeyUp)
{
    ModifierFlags flags = flagsOf(modifiers);
    for (const ModifierKey& entry : modifierKeys) {
        if (entry.key != key)
            continue;
        // Window systems differ on whether a modifier's own event already counts it as held;
        // the flags after the change are what a modifier-only combination shows.
        if (entry.flag != modifier::capsLock)
            flags = isKeyUp ? (flags & ~entry.flag) : (flags | entry.flag);
        // Caps lock's flags stay as Qt reported them. For the other modifiers, e.g. a Shift
        // release still reported with ShiftModifier gives flags without shift. The event is always
        // marked as a modifier change.
        return KeyEvent{entry.keyCode, flags, true, isKeyUp};
    }
    // The keypad bit of Qt's modifiers, not the translated flags, chooses the keypad tables.
    const auto code = characterKeyCode(key, modifiers & Qt::KeypadModifier);
    // A key with no table entry gives none, and the event filter then lets the event pass.
    if (!code)
        return std::nullopt;
    return KeyEvent{*code, flags, false, isKeyUp};
}

std::optional<KeyEvent> translateKeyEvent(const QKeyEvent& event)
{
    const bool isKeyUp = event.type() == QEvent::KeyRelease;
    // The native translation wins whenever it yields an event; reading Qt's key is the fallback
    // for everything it declines.
    if (auto translated =
            windowsystem::translateNativeKeyEvent(event.nativeScanCode(), event.nativeModifiers(), isKeyUp))
        return translated;
    return keyEventFromQtKey(event.key(), event.modifiers(), isKeyUp);
}

} // namespace solvandra
