#pragma once

#include "platform/KeyEvent.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace solvandra {

// One keyboard shortcut: modifier flags and the key, or no key for modifiers alone.
struct KeyCombo {
    // Shift, control, option and command: the only flags a key event contributes.
    static constexpr ModifierFlags modifierMask = 0x1E0000;

    ModifierFlags modifiers = 0;
    std::optional<std::uint16_t> keyCode;
    // Whether the key is on the numeric keypad; informative only, not part of equality or hash.
    bool isKeypadCharacter = false;

    KeyCombo() = default;
    KeyCombo(ModifierFlags modifiers, std::optional<std::uint16_t> keyCode);

    // Modifier words and one key name joined by "+", any letter case ("Cmd+Shift+A"); nothing
    // when no piece names a key.
    static std::optional<KeyCombo> fromString(const QString& text);
    // A key down or up gives its key and modifiers; a modifier change gives the modifiers alone.
    static KeyCombo fromEvent(const KeyEvent& event);

    // Modifier glyphs in the order ⌃ ⌥ ⇧ ⌘, a blank, the key's label, all upper-cased: the
    // combination's stored and hashed form.
    QString description() const;
    // How the combination is shown to the user here: the keys pressed on this platform, Ctrl
    // (command), Alt (option), Super (control) and Shift in that order, then the key's label,
    // joined by "+" ("Ctrl+Alt+Super+1"); the modifiers alone when there is no key.
    QString displayText() const;
    // The cheat sheet's parts: modifier words ("control", "option", "shift", "command") and the
    // key's label as shown.
    std::pair<QStringList, QString> modifierDescriptions() const;

    bool operator==(const KeyCombo& other) const { return modifiers == other.modifiers && keyCode == other.keyCode; }
};

} // namespace solvandra

// Hashed by its description, which equal combinations share.
template <> struct std::hash<solvandra::KeyCombo> {
    std::size_t operator()(const solvandra::KeyCombo& combo) const noexcept;
};
