/*
 * Builds key combinations from shortcut texts and key events, and renders them in three forms:
 * glyph strings, text shown to the user, and the cheat sheet's parts. Parsing and labels both go
 * through Keyboard, so names and labels follow its maps of the current layout. description() is
 * also the hash input, so equal combinations hash alike.
 */
#include "keyboard/KeyCombo.h"

#include "keyboard/Keyboard.h"

#include <QHash>

namespace solvandra {

namespace {

// One modifier's glyph and word; modifierGlyphs fixes the order that description() and
// modifierDescriptions() both follow.
struct ModifierGlyph {
    ModifierFlags flag;
    const char* glyph;
    const char* word;
};

// Display order: control, option, shift, command.
constexpr ModifierGlyph modifierGlyphs[] = {
    {modifier::control, "⌃", "control"},
    {modifier::option, "⌥", "option"},
    {modifier::shift, "⇧", "shift"},
    {modifier::command, "⌘", "command"},
};

// Gives empty text both when there is no key and when Keyboard has no non-empty display entry for
// the key.
QString keyLabel(std::optional<std::uint16_t> keyCode)
{
    return keyCode ? Keyboard::displayName(*keyCode).value_or(QString()) : QString();
}

} // namespace

// Keypad status is looked up only when a key is present, so a modifier-only combination is never a
// keypad character.
KeyCombo::KeyCombo(ModifierFlags modifiers, std::optional<std::uint16_t> keyCode)
    : modifiers(modifiers), keyCode(keyCode), isKeypadCharacter(keyCode && Keyboard::isKeypadKey(*keyCode))
{
}

std::optional<KeyCombo> KeyCombo::fromString(const QString& text)
{
    // Pieces are neither trimmed nor dropped when empty: "Cmd+" and "Cmd + A" name no key.
    std::optional<std::uint16_t> key;
    ModifierFlags modifiers = 0;
    // Upper-casing first lets Keyboard's case-insensitive lookups match; e.g. "cmd+shift+a" splits
    // into CMD, SHIFT and A, giving the command and shift flags and the key whose upper-cased
    // parse name is A.
    for (const QString& piece : text.toUpper().split(QLatin1Char('+'))) {
        if (const auto code = Keyboard::keyCode(piece))
            key = code; // the last piece that names a key wins
        if (const auto flags = Keyboard::modifierFlags(piece))
            modifiers |= *flags;
    }
    // Modifiers alone are rejected, so every parsed combination has a key.
    if (!key)
        return std::nullopt;
    return KeyCombo(modifiers, key);
}

KeyCombo KeyCombo::fromEvent(const KeyEvent& event)
{
    // Only the bits in modifierMask survive, so other event flags never change equality or the
    // description.
    const ModifierFlags modifiers = event.modifierFlags & modifierMask;
    if (event.isModifierChange)
        return KeyCombo(modifiers, std::nullopt);
    return KeyCombo(modifiers, event.keyCode);
}

QString KeyCombo::description() const
{
    QStringList glyphs;
    for (const ModifierGlyph& entry : modifierGlyphs) {
        if (modifiers & entry.flag)
            glyphs << QString::fromUtf8(entry.glyph);
    }
    // The upper-casing applies to the key label too, so a layout letter shows as its capital.
    return (glyphs.join(QLatin1Char(' ')) + QLatin1Char(' ') + keyLabel(keyCode)).toUpper();
}

QString KeyCombo::displayText() const
{
    static constexpr std::pair<ModifierFlags, const char*> keys[] = {{modifier::command, "Ctrl"},
                                                                     {modifier::option, "Alt"},
                                                                     {modifier::control, "Super"},
                                                                     {modifier::shift, "Shift"}};
    QStringList parts;
    for (const auto& [flag, name] : keys) {
        if (modifiers & flag)
            parts << QString::fromLatin1(name);
    }
    // A letter as printed on the key; names that are words stay as they are ("Page Up").
    const QString key = keyCode ? Keyboard::keyName(*keyCode).value_or(QString()) : QString();
    if (!key.isEmpty())
        parts << (key.size() == 1 ? key.toUpper() : key);
    return parts.join(QLatin1Char('+'));
}

std::pair<QStringList, QString> KeyCombo::modifierDescriptions() const
{
    QStringList words;
    for (const ModifierGlyph& entry : modifierGlyphs) {
        if (modifiers & entry.flag)
            words << QString::fromLatin1(entry.word);
    }
    return {words, keyLabel(keyCode)};
}

} // namespace solvandra

std::size_t std::hash<solvandra::KeyCombo>::operator()(const solvandra::KeyCombo& combo) const noexcept
{
    return qHash(combo.description());
}
