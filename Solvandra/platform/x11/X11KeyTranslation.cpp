/*
 * Maps X keyboard events to the program's virtual key codes and modifier flags, going by XKB key
 * names instead of raw keycode numbers. keyNames links names to codes in both directions. On the
 * first translated event, keycodeTable reads the server's keymap once and turns each X keycode
 * into a virtual code through those names. translateKeyEvent then looks the keycode up in that
 * table and builds the modifier flags from the event state. When the key is itself a modifier, it
 * adjusts the flags to show the state after the key.
 */
#include "platform/x11/X11KeyTranslation.h"

#include "platform/x11/X11KeyHandles.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <array>
#include <mutex>
#include <utility>

namespace solvandra::x11 {

namespace {

// PC keys by XKB name, in the US-layout positions of the virtual key codes. The first name of a
// code is the one used to find the key in a keymap; later ones are aliases some keymaps use.
constexpr std::pair<std::string_view, std::uint16_t> keyNames[] = {
    {"AC01", 0},
    {"AC02", 1},
    {"AC03", 2},
    {"AC04", 3},
    {"AC06", 4},
    {"AC05", 5},
    {"AB01", 6},
    {"AB02", 7},
    {"AB03", 8},
    {"AB04", 9},
    {"LSGT", 10},
    {"AB05", 11},
    {"AD01", 12},
    {"AD02", 13},
    {"AD03", 14},
    {"AD04", 15},
    {"AD06", 16},
    {"AD05", 17},
    {"AE01", 18},
    {"AE02", 19},
    {"AE03", 20},
    {"AE04", 21},
    {"AE06", 22},
    {"AE05", 23},
    {"AE12", 24},
    {"AE09", 25},
    {"AE07", 26},
    {"AE11", 27},
    {"AE08", 28},
    {"AE10", 29},
    {"AD12", 30},
    {"AD09", 31},
    {"AD07", 32},
    {"AD11", 33},
    {"AD08", 34},
    {"AD10", 35},
    {"RTRN", 36},
    {"AC09", 37},
    {"AC07", 38},
    {"AC11", 39},
    {"AC08", 40},
    {"AC10", 41},
    {"BKSL", 42},
    {"AC12", 42},
    {"AB08", 43},
    {"AB10", 44},
    {"AB06", 45},
    {"AB07", 46},
    {"AB09", 47},
    {"TAB", 48},
    {"SPCE", 49},
    {"TLDE", 50},
    {"BKSP", 51},
    {"ESC", 53},
    // Modifiers: Ctrl stands for command, Super for control.
    {"RCTL", 54},
    {"LCTL", 55},
    {"LFSH", 56},
    {"CAPS", 57},
    {"LALT", 58},
    {"LWIN", 59},
    {"RTSH", 60},
    {"RALT", 61},
    {"RWIN", 62},
    {"FK17", 64},
    {"KPDL", 65},
    {"KPMU", 67},
    {"KPAD", 69},
    {"NMLK", 71},
    {"VOL+", 72},
    {"VOL-", 73},
    {"MUTE", 74},
    {"KPDV", 75},
    {"KPEN", 76},
    {"KPSU", 78},
    {"FK18", 79},
    {"FK19", 80},
    {"KPEQ", 81},
    {"KP0", 82},
    {"KP1", 83},
    {"KP2", 84},
    {"KP3", 85},
    {"KP4", 86},
    {"KP5", 87},
    {"KP6", 88},
    {"KP7", 89},
    {"FK20", 90},
    {"KP8", 91},
    {"KP9", 92},
    {"FK05", 96},
    {"FK06", 97},
    {"FK07", 98},
    {"FK03", 99},
    {"FK08", 100},
    {"FK09", 101},
    {"FK11", 103},
    {"FK13", 105},
    {"FK16", 106},
    {"FK14", 107},
    {"FK10", 109},
    {"FK12", 111},
    {"FK15", 113},
    {"INS", 114},
    {"HELP", 114},
    {"HOME", 115},
    {"PGUP", 116},
    {"DELE", 117},
    {"FK04", 118},
    {"END", 119},
    {"FK02", 120},
    {"PGDN", 121},
    {"FK01", 122},
    {"LEFT", 123},
    {"RGHT", 124},
    {"DOWN", 125},
    {"UP", 126},
};

// The codes are those of the table's modifier entries, so both RCTL (54) and LCTL (55) give
// command, and LWIN and RWIN give control.
constexpr ModifierFlags modifierKeyFlag(std::uint16_t keyCode)
{
    switch (keyCode) {
    case 54:
    case 55:
        return modifier::command;
    case 56:
    case 60:
        return modifier::shift;
    case 57:
        return modifier::capsLock;
    case 58:
    case 61:
        return modifier::option;
    case 59:
    case 62:
        return modifier::control;
    default:
        return 0;
    }
}

// X keycode to virtual key code, read once from the server's keymap. Key names do not change
// when the user switches layouts, so the table stays valid.
struct KeycodeTable {
    // Stays false when the keymap could not be read, so translateKeyEvent can refuse every key.
    bool loaded = false;
    // Indexed by X keycode; a keycode whose name is not in keyNames stays empty.
    std::array<std::optional<std::uint16_t>, 256> codes;
};

KeycodeTable loadKeycodeTable()
{
    KeycodeTable table;
    std::string error;
    // The reason is read into a local and dropped; a failure only shows as loaded being false.
    const auto keymap = loadCoreKeymap(&error);
    if (!keymap)
        return table;
    // Keycodes of 256 and above are skipped, as the array has no room for them.
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap->keymap.get());
         keycode <= xkb_keymap_max_keycode(keymap->keymap.get()) && keycode < 256; ++keycode) {
        if (const char* name = xkb_keymap_key_get_name(keymap->keymap.get(), keycode))
            table.codes[keycode] = keyCodeForKeyName(name);
    }
    table.loaded = true;
    return table;
}

const KeycodeTable& keycodeTable()
{
    // A function-local static is built once, with thread-safe initialisation. A failed load is
    // kept as well, so it is never tried again in this process.
    static const KeycodeTable table = loadKeycodeTable();
    return table;
}

} // namespace

// A linear search where the first matching entry wins; each name appears once.
std::optional<std::uint16_t> keyCodeForKeyName(std::string_view xkbKeyName)
{
    for (const auto& [name, code] : keyNames) {
        if (name == xkbKeyName)
            return code;
    }
    return std::nullopt;
}

// The first entry with the code wins, so 42 gives "BKSL" and 114 gives "INS", never their aliases;
// codes with no entry, such as 52, give none.
std::optional<std::string_view> keyNameForKeyCode(std::uint16_t keyCode)
{
    for (const auto& [name, code] : keyNames) {
        if (code == keyCode)
            return name;
    }
    return std::nullopt;
}

// The mapping of Mod1 and Mod4 is fixed and does not read which modifiers the keymap binds to
// them.
ModifierFlags modifierFlagsForState(std::uint32_t state)
{
    ModifierFlags flags = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= modifier::shift;
    if (state & XCB_MOD_MASK_LOCK)
        flags |= modifier::capsLock;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= modifier::command;
    if (state & XCB_MOD_MASK_1)
        flags |= modifier::option;
    if (state & XCB_MOD_MASK_4)
        flags |= modifier::control;
    return flags;
}

std::optional<KeyEvent> translateKeyEvent(std::uint32_t xKeycode, std::uint32_t state, bool isKeyUp)
{
    const KeycodeTable& table = keycodeTable();
    // Checks the lookup on three counts: the table loaded, the keycode inside the array, and a
    // virtual code for that keycode.
    if (!table.loaded || xKeycode >= table.codes.size() || !table.codes[xKeycode])
        return std::nullopt;
    const std::uint16_t keyCode = *table.codes[xKeycode];
    ModifierFlags flags = modifierFlagsForState(state);
    // Keypad keys carry numericPad whatever the state says.
    if (isKeypadKeyCode(keyCode))
        flags |= modifier::numericPad;
    const ModifierFlags ownFlag = modifierKeyFlag(keyCode);
    if (ownFlag == 0)
        return KeyEvent{keyCode, flags, false, isKeyUp};
    // The event's state is the one before the change; a modifier-only combination shows the
    // modifiers after it. Caps lock keeps the server's lock state.
    if (ownFlag != modifier::capsLock)
        flags = isKeyUp ? (flags & ~ownFlag) : (flags | ownFlag);
    return KeyEvent{keyCode, flags, true, isKeyUp};
}

} // namespace solvandra::x11
