#pragma once

#include "platform/KeyEvent.h"
#include "platform/KeyLayoutProvider.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace solvandra {

// The vocabulary shortcuts are written and shown in: modifier words, names of keys without an
// ordinary character, display labels, and the display and parse maps of the 128 key codes, built
// from the keyboard layout at their first use.
class Keyboard {
public:
    using KeyNames = std::unordered_map<std::uint16_t, QString>;

    Keyboard() = delete;

    // "Command", "Cmd", "Shift", "Option", "Alt", "Control", "Ctrl", "Caps", "CapsLock".
    static const std::vector<std::pair<QString, ModifierFlags>>& modifierNames();
    // The 32 names of keys such as "Escape", "Keypad5", "PageUp", "Space".
    static const KeyNames& namedKeys();
    // The 53 fixed display labels ("ESC", "Num 5", "F1", "Help", ...).
    static const KeyNames& keyLabels();
    // Codes 0 to 127: fixed labels, else the layout's character.
    static const KeyNames& displayKeyNames();
    // The display map with the key names in place of their labels.
    static const KeyNames& parseKeyNames();

    // The one character the layout shows on a key: U+0000 when it produces nothing, none when
    // its first UTF-16 unit is a surrogate.
    static std::optional<QString> character(std::uint16_t keyCode);
    // How a key is shown; none for codes without an entry or with an empty one.
    static std::optional<QString> displayName(std::uint16_t keyCode);
    // How a key is named to the user here (key caps, the cheat sheet, hot-key texts): the word a
    // PC keyboard prints on the keys that carry one ("Backspace", "Page Up", "Enter"), in place
    // of the symbols and abbreviations of the display labels; the display label otherwise.
    static std::optional<QString> keyName(std::uint16_t keyCode);
    // The key a shortcut text names, ignoring case.
    static std::optional<std::uint16_t> keyCode(const QString& name);
    // The flags of a modifier word, ignoring case.
    static std::optional<ModifierFlags> modifierFlags(const QString& name);

    static bool isKeypadKey(std::uint16_t keyCode);

    // The layout of the window system the application runs on; the US table when there is none.
    static std::shared_ptr<const KeyLayoutProvider> systemLayoutProvider();
    // Replaces the layout; the maps are built again from it at their next use.
    static void useLayoutProvider(std::shared_ptr<const KeyLayoutProvider> provider);
};

} // namespace solvandra
