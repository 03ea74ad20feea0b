#pragma once

#include "keyboard/KeyCombo.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace solvandra {

// The key codes of the digit keys 1 to 6, the tools' default hot keys.
namespace HotKeyCode {
inline constexpr std::uint16_t one = 18;
inline constexpr std::uint16_t two = 19;
inline constexpr std::uint16_t three = 20;
inline constexpr std::uint16_t four = 21;
inline constexpr std::uint16_t five = 23;
inline constexpr std::uint16_t six = 22;
} // namespace HotKeyCode

// One global hot key in its stored form: a key code and Carbon modifier bits.
class HotKeyShortcut {
public:
    static constexpr int carbonCommand = 256;
    static constexpr int carbonShift = 512;
    static constexpr int carbonOption = 2048;
    static constexpr int carbonControl = 4096;

    // From a key and key-event modifier flags; flags other than shift, control, option and
    // command are dropped.
    HotKeyShortcut(std::uint16_t key, ModifierFlags modifiers);
    // From the stored numbers; other Carbon bits are dropped.
    static HotKeyShortcut fromCarbon(std::uint16_t carbonKeyCode, int carbonModifiers);

    std::uint16_t carbonKeyCode() const { return carbonKeyCode_; }
    int carbonModifiers() const { return carbonModifiers_; }
    // The modifiers as key-event flags.
    ModifierFlags modifiers() const;
    // The key, or none for a code no keyboard key has.
    std::optional<std::uint16_t> key() const;
    KeyCombo keyCombo() const { return KeyCombo(modifiers(), key()); }

    // {"carbonKeyCode":N,"carbonModifiers":M}
    QString jsonText() const;
    // None for anything but an object with both members as integers in range.
    static std::optional<HotKeyShortcut> fromJsonText(const QString& text);

    bool operator==(const HotKeyShortcut&) const = default;

private:
    HotKeyShortcut() = default;
    std::uint16_t carbonKeyCode_ = 0;
    int carbonModifiers_ = 0;
};

// The name of a hot key and its default. Declaring a name writes the default when nothing
// readable is stored under it; a stored shortcut, or a stored "cleared", stays as it is.
class HotKeyName {
public:
    HotKeyName(QString name, std::optional<HotKeyShortcut> defaultShortcut);

    const QString& rawValue() const { return name_; }
    const std::optional<HotKeyShortcut>& defaultShortcut() const { return default_; }

private:
    QString name_;
    std::optional<HotKeyShortcut> default_;
};

// The application's named global hot keys: what is stored under each name, and the action run
// when its key is released. Every name is stored in the user-defaults database under
// settingsPrefix followed by the name, as the JSON text of the shortcut, or as "null" once the
// user has cleared it.
class HotKeys {
public:
    HotKeys() = delete;

    static inline const QString settingsPrefix = QStringLiteral("hotkeys.");
    static QString settingsKey(const QString& name) { return settingsPrefix + name; }

    // Registers the stored shortcut of the name system-wide with this action. A shortcut set
    // later for the name takes effect for the same action.
    static void onKeyUp(const HotKeyName& name, std::function<void()> action);
    // What is stored under the name: none when cleared, unset or unreadable.
    static std::optional<HotKeyShortcut> getShortcut(const HotKeyName& name);
    static std::optional<HotKeyShortcut> getShortcut(const QString& name);
    // Stores a shortcut, or the cleared state for none, and applies it to the name's action.
    // Answers whether the hot key is now registered (false when cleared, without an action, or
    // when the combination could not be taken).
    static bool setShortcut(const QString& name, const std::optional<HotKeyShortcut>& shortcut);

    // Another name with an action that stores this same shortcut, if any.
    static std::optional<QString> nameUsing(const HotKeyShortcut& shortcut, const QString& except);
    // Whether an action is registered under the name.
    static bool hasAction(const QString& name);

    // While paused no hot key is registered, so a recorder can receive every combination.
    static void setPaused(bool paused);
    // Drops every action and registration (tests, and the end of the run).
    static void removeAll();
};

} // namespace solvandra
