/*
 * Stores each hot key as JSON text in the user defaults under its name and keeps the system
 * registration in line with it. A name gets an action through onKeyUp, which records it in a
 * shared registry and applies it. setShortcut writes the value, then applies it again. setPaused
 * unregisters or re-registers every name that has an action. apply registers only when not paused
 * and the stored shortcut has a key, and otherwise unregisters. Shortcuts keep their modifiers as
 * Carbon bits, translated to and from ModifierFlags through one table.
 */
#include "keyboard/HotKeys.h"

#include "platform/HotKeyService.h"
#include "base/UserDefaults.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <utility>

namespace solvandra {

namespace {

struct ModifierBit {
    ModifierFlags flag;
    int carbon;
};

// One table serves every translation, so a modifier missing here is dropped both when a shortcut
// is built and when it is read back.
constexpr ModifierBit modifierBits[] = {
    {modifier::command, HotKeyShortcut::carbonCommand},
    {modifier::shift, HotKeyShortcut::carbonShift},
    {modifier::option, HotKeyShortcut::carbonOption},
    {modifier::control, HotKeyShortcut::carbonControl},
};

// What the settings hold under a name: a shortcut, the user's "cleared", or nothing readable.
struct StoredValue {
    enum class Kind { absent, cleared, shortcut } kind = Kind::absent;
    std::optional<HotKeyShortcut> shortcut;
};

// Written for a cleared hot key, so that a default given to HotKeyName is not written over it
// again; readStored compares it after trimming.
const QString clearedText = QStringLiteral("null");

StoredValue readStored(const QString& name)
{
    const auto stored = UserDefaults::standard().object(HotKeys::settingsKey(name));
    if (!stored)
        return {};
    // The INI file reads an unquoted text with commas as a list; it is still one JSON text.
    const QString text =
        stored->typeId() == QMetaType::QStringList ? stored->toStringList().join(",") : stored->toString();
    if (text.trimmed() == clearedText)
        return {StoredValue::Kind::cleared, std::nullopt};
    auto shortcut = HotKeyShortcut::fromJsonText(text);
    // Unreadable text counts as absent, so a HotKeyName with a default writes its default over it.
    if (!shortcut)
        return {};
    return {StoredValue::Kind::shortcut, shortcut};
}

void writeStored(const QString& name, const std::optional<HotKeyShortcut>& shortcut)
{
    UserDefaults::standard().set(HotKeys::settingsKey(name), shortcut ? shortcut->jsonText() : clearedText);
}

struct Registry {
    std::map<QString, std::function<void()>> actions;
    bool paused = false;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Brings the system registration of a name in line with its stored shortcut.
bool apply(const QString& name)
{
    auto& reg = registry();
    const auto entry = reg.actions.find(name);
    if (entry == reg.actions.end())
        return false;
    const auto shortcut = HotKeys::getShortcut(name);
    // Pausing, having no shortcut stored (absent or cleared) or a key code above 127 unregisters
    // the name and reports false.
    if (reg.paused || !shortcut || !shortcut->key()) {
        HotKeyService::shared().unregisterHotKey(name);
        return false;
    }
    const auto combo = shortcut->keyCombo();
    if (!combo.keyCode)
        return false;
    // The service's answer is what setShortcut returns to its caller.
    return HotKeyService::shared().registerHotKey(name, {*combo.keyCode, combo.modifiers, combo.displayText()},
                                                  entry->second);
}

} // namespace

HotKeyShortcut::HotKeyShortcut(std::uint16_t key, ModifierFlags modifiers) : carbonKeyCode_(key)
{
    for (const auto& bit : modifierBits) {
        if (modifiers & bit.flag)
            carbonModifiers_ |= bit.carbon;
    }
}

HotKeyShortcut HotKeyShortcut::fromCarbon(std::uint16_t carbonKeyCode, int carbonModifiers)
{
    HotKeyShortcut shortcut;
    shortcut.carbonKeyCode_ = carbonKeyCode;
    for (const auto& bit : modifierBits)
        shortcut.carbonModifiers_ |= carbonModifiers & bit.carbon;
    return shortcut;
}

ModifierFlags HotKeyShortcut::modifiers() const
{
    ModifierFlags flags = 0;
    for (const auto& bit : modifierBits) {
        if (carbonModifiers_ & bit.carbon)
            flags |= bit.flag;
    }
    return flags;
}

std::optional<std::uint16_t> HotKeyShortcut::key() const
{
    // Virtual key codes of keyboards stop at 127.
    if (carbonKeyCode_ > 127)
        return std::nullopt;
    return carbonKeyCode_;
}

QString HotKeyShortcut::jsonText() const
{
    const nlohmann::json object = {{"carbonKeyCode", carbonKeyCode_}, {"carbonModifiers", carbonModifiers_}};
    return QString::fromStdString(object.dump());
}

std::optional<HotKeyShortcut> HotKeyShortcut::fromJsonText(const QString& text)
{
    const auto json = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto code = json.find("carbonKeyCode");
    const auto modifiers = json.find("carbonModifiers");
    if (code == json.end() || modifiers == json.end() || !code->is_number_integer() || !modifiers->is_number_integer())
        return std::nullopt;
    const auto codeValue = code->get<long long>();
    const auto modifierValue = modifiers->get<long long>();
    // Out-of-range values are rejected instead of being wrapped by the casts below; a key code of
    // 70000 would otherwise become 4464.
    if (codeValue < 0 || codeValue > std::numeric_limits<std::uint16_t>::max() || modifierValue < 0
        || modifierValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return fromCarbon(static_cast<std::uint16_t>(codeValue), static_cast<int>(modifierValue));
}

HotKeyName::HotKeyName(QString name, std::optional<HotKeyShortcut> defaultShortcut)
    : name_(std::move(name)), default_(std::move(defaultShortcut))
{
    // Only an absent value takes the default: a cleared hot key or a stored shortcut is left as
    // the user set it.
    if (default_ && readStored(name_).kind == StoredValue::Kind::absent)
        writeStored(name_, default_);
}

void HotKeys::onKeyUp(const HotKeyName& name, std::function<void()> action)
{
    registry().actions[name.rawValue()] = std::move(action);
    apply(name.rawValue());
}

std::optional<HotKeyShortcut> HotKeys::getShortcut(const HotKeyName& name) { return getShortcut(name.rawValue()); }

std::optional<HotKeyShortcut> HotKeys::getShortcut(const QString& name) { return readStored(name).shortcut; }

bool HotKeys::setShortcut(const QString& name, const std::optional<HotKeyShortcut>& shortcut)
{
    writeStored(name, shortcut);
    // The write stays even when registration fails, so a caller that wants the old value back must
    // write it again, as HotKeyRecorder::record does.
    return apply(name);
}

std::optional<QString> HotKeys::nameUsing(const HotKeyShortcut& shortcut, const QString& except)
{
    for (const auto& entry : registry().actions) {
        // Only names with an action are compared; shortcuts stored under names never passed to
        // onKeyUp are not seen.
        if (entry.first != except && getShortcut(entry.first) == shortcut)
            return entry.first;
    }
    return std::nullopt;
}

bool HotKeys::hasAction(const QString& name) { return registry().actions.contains(name); }

void HotKeys::setPaused(bool paused)
{
    auto& reg = registry();
    // Returning on an unchanged state spares re-registering every hot key on repeated calls.
    if (reg.paused == paused)
        return;
    reg.paused = paused;
    for (const auto& entry : reg.actions)
        apply(entry.first);
}

void HotKeys::removeAll()
{
    auto& reg = registry();
    for (const auto& entry : reg.actions)
        HotKeyService::shared().unregisterHotKey(entry.first);
    // Stored shortcuts stay in the settings; only the actions and registrations go, and the pause
    // is lifted.
    reg.actions.clear();
    reg.paused = false;
}

} // namespace solvandra
