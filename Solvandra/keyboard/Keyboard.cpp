/*
 * Builds and caches the tables that turn key codes into shown labels and names into key codes,
 * from fixed label and name tables plus the characters of the current keyboard layout. One
 * process-wide state under a mutex holds the layout provider and the built maps. The provider is
 * chosen on first use from the window system, with the US table as fallback. The maps are built on
 * first use and dropped when useLayoutProvider installs a new layout. Lookups read the cached maps
 * after the lock is released, which is why replaced maps are retired rather than freed.
 */
#include "keyboard/Keyboard.h"

#include "keyboard/UsKeyLayout.h"
#include "platform/WindowSystem.h"

#include <iostream>
#include <mutex>

namespace solvandra {

namespace {

// display and parse both hold an entry for every code from 0 to 127, and upperParse has exactly
// those 128 entries.
struct Maps {
    Keyboard::KeyNames display;
    Keyboard::KeyNames parse;
    // The parse map upper-cased, by ascending code, so that lookups need no case mapping of the
    // table and ambiguous texts always resolve to the same (lowest) code.
    std::vector<std::pair<std::uint16_t, QString>> upperParse;
};

struct LayoutState {
    std::mutex mutex;
    std::shared_ptr<const KeyLayoutProvider> provider;
    std::shared_ptr<const Maps> maps;
    // Maps replaced by a new layout stay alive: callers may still hold references to them.
    std::vector<std::shared_ptr<const Maps>> retired;
};

// A function-local static, so the state is created on the first call whatever the order of static
// initialisation.
LayoutState& layoutState()
{
    static LayoutState state;
    return state;
}

std::shared_ptr<const KeyLayoutProvider> currentProvider()
{
    LayoutState& state = layoutState();
    std::lock_guard lock(state.mutex);
    // The system provider is asked for only once; later calls return the same object until
    // useLayoutProvider replaces it.
    if (!state.provider)
        state.provider = Keyboard::systemLayoutProvider();
    return state.provider;
}

std::shared_ptr<const Maps> buildMaps()
{
    auto maps = std::make_shared<Maps>();
    // Every code from 0 to 127 gets an entry here, the empty string when character() gives none,
    // so parse.at() below always finds its code.
    for (std::uint16_t code = 0; code < 128; ++code)
        maps->display[code] = Keyboard::character(code).value_or(QString());
    // Fixed labels overwrite the layout's character, so code 53 shows "ESC" whatever the layout
    // produces for it.
    for (const auto& [code, label] : Keyboard::keyLabels())
        maps->display[code] = label;
    maps->parse = maps->display;
    // The parse map differs from display only on the named keys: code 116 parses as "PageUp" but
    // shows as "Pg Up".
    for (const auto& [code, name] : Keyboard::namedKeys())
        maps->parse[code] = name;
    for (std::uint16_t code = 0; code < 128; ++code)
        maps->upperParse.emplace_back(code, maps->parse.at(code).toUpper());
    return maps;
}

const Maps& maps()
{
    // Built outside the lock: building asks the layout, which takes the lock itself.
    LayoutState& state = layoutState();
    {
        std::lock_guard lock(state.mutex);
        if (state.maps)
            return *state.maps;
    }
    // Two threads may both build. The second to take the lock finds the maps already set and
    // discards its own copy, so all callers share one Maps.
    auto built = buildMaps();
    std::lock_guard lock(state.mutex);
    if (!state.maps)
        state.maps = std::move(built);
    return *state.maps;
}

} // namespace

// Lookups scan this list in order and the first match wins. Caps and CapsLock both map to the
// caps-lock flag, which KeyCombo::fromString accepts like any other modifier.
const std::vector<std::pair<QString, ModifierFlags>>& Keyboard::modifierNames()
{
    static const std::vector<std::pair<QString, ModifierFlags>> names{
        {"Command", modifier::command}, {"Cmd", modifier::command},   {"Shift", modifier::shift},
        {"Option", modifier::option},   {"Alt", modifier::option},    {"Control", modifier::control},
        {"Ctrl", modifier::control},    {"Caps", modifier::capsLock}, {"CapsLock", modifier::capsLock},
    };
    return names;
}

const Keyboard::KeyNames& Keyboard::namedKeys()
{
    static const KeyNames names{
        {82, "Keypad0"},      {83, "Keypad1"},     {84, "Keypad2"},       {85, "Keypad3"},        {86, "Keypad4"},
        {87, "Keypad5"},      {88, "Keypad6"},     {89, "Keypad7"},       {91, "Keypad8"},        {92, "Keypad9"},
        {69, "KeypadPlus"},   {78, "KeypadMinus"}, {75, "KeypadDivide"},  {67, "KeypadMultiply"}, {76, "KeypadEnter"},
        {81, "KeypadEquals"}, {71, "KeypadClear"}, {65, "KeypadDecimal"}, {36, "Enter"},          {53, "Escape"},
        {48, "Tab"},          {115, "Home"},       {119, "End"},          {116, "PageUp"},        {121, "PageDown"},
        {51, "Backspace"},    {117, "Delete"},     {123, "Left"},         {124, "Right"},         {125, "Down"},
        {126, "Up"},          {49, "Space"},
    };
    return names;
}

const Keyboard::KeyNames& Keyboard::keyLabels()
{
    static const KeyNames labels{
        {82, "Num 0"},
        {83, "Num 1"},
        {84, "Num 2"},
        {85, "Num 3"},
        {86, "Num 4"},
        {87, "Num 5"},
        {88, "Num 6"},
        {89, "Num 7"},
        {91, "Num 8"},
        {92, "Num 9"},
        {69, "Num +"},
        {78, "Num -"},
        {75, "Num /"},
        {67, "Num *"},
        {76, QString::fromUtf8("Num ⏎")},
        {81, "Num ="},
        {71, "Num Clear"},
        {65, "Num ."},
        {36, QString::fromUtf8("⏎")},
        {53, "ESC"},
        {48, "TAB"},
        {115, "HOME"},
        {119, "END"},
        {116, "Pg Up"},
        {121, "Pg Down"},
        {51, QString::fromUtf8("⌫")},
        {117, QString::fromUtf8("⌦")},
        {123, QString::fromUtf8("←")},
        {124, QString::fromUtf8("→")},
        {125, QString::fromUtf8("↓")},
        {126, QString::fromUtf8("↑")},
        {49, "Space"},
        {122, "F1"},
        {120, "F2"},
        {99, "F3"},
        {118, "F4"},
        {96, "F5"},
        {97, "F6"},
        {98, "F7"},
        {100, "F8"},
        {101, "F9"},
        {109, "F10"},
        {103, "F11"},
        {111, "F12"},
        {105, "F13"},
        {107, "F14"},
        {113, "F15"},
        {106, "F16"},
        {64, "F17"},
        {79, "F18"},
        {80, "F19"},
        {90, "F20"},
        {114, "Help"},
    };
    return labels;
}

namespace {

// The keys whose display label is a symbol or an abbreviation, by the word on a PC keyboard's key.
// Help is the Insert key and the keypad's Clear its Num Lock on these keyboards.
const Keyboard::KeyNames& pcKeyNames()
{
    static const Keyboard::KeyNames names{
        {36, "Enter"},    {76, "Num Enter"},  {53, "Esc"},       {48, "Tab"},      {115, "Home"}, {119, "End"},
        {116, "Page Up"}, {121, "Page Down"}, {51, "Backspace"}, {117, "Delete"},  {123, "Left"}, {124, "Right"},
        {125, "Down"},    {126, "Up"},        {114, "Insert"},   {71, "Num Lock"},
    };
    return names;
}

} // namespace

const Keyboard::KeyNames& Keyboard::displayKeyNames() { return maps().display; }

const Keyboard::KeyNames& Keyboard::parseKeyNames() { return maps().parse; }

// A key whose output starts with a surrogate gives none; buildMaps then stores an empty string, so
// displayName also answers none for that code.
std::optional<QString> Keyboard::character(std::uint16_t keyCode)
{
    // Only the first UTF-16 unit counts; a key that produces nothing shows as U+0000.
    const QString output = currentProvider()->keyOutput(keyCode);
    const QChar unit = output.isEmpty() ? QChar(0) : output.front();
    if (unit.isSurrogate())
        return std::nullopt;
    return QString(unit);
}

std::optional<QString> Keyboard::displayName(std::uint16_t keyCode)
{
    const KeyNames& display = displayKeyNames();
    const auto entry = display.find(keyCode);
    // An empty entry, as stored for a surrogate output, counts as absent.
    if (entry == display.end() || entry->second.isEmpty())
        return std::nullopt;
    return entry->second;
}

std::optional<std::uint16_t> Keyboard::keyCode(const QString& name)
{
    const QString upper = name.toUpper();
    // A linear scan of the 128 entries on every call; only the first equal text is returned.
    for (const auto& [code, text] : maps().upperParse) {
        if (text == upper)
            return code;
    }
    return std::nullopt;
}

std::optional<ModifierFlags> Keyboard::modifierFlags(const QString& name)
{
    const QString upper = name.toUpper();
    for (const auto& [word, flags] : modifierNames()) {
        // The table words are upper-cased at each comparison, so "ctrl", "CTRL" and "Ctrl" all
        // give the control flag.
        if (word.toUpper() == upper)
            return flags;
    }
    return std::nullopt;
}

bool Keyboard::isKeypadKey(std::uint16_t keyCode) { return isKeypadKeyCode(keyCode); }

std::shared_ptr<const KeyLayoutProvider> Keyboard::systemLayoutProvider()
{
    std::string error;
    // An error text is printed only when the window system gave one; a failure with no text falls
    // back to the US layout silently.
    if (auto layout = windowsystem::keyLayout(&error))
        return layout;
    if (!error.empty())
        std::cout << "Keyboard layout unavailable (" << error << "), using the US layout" << std::endl;
    return std::make_shared<UsKeyLayout>();
}

void Keyboard::useLayoutProvider(std::shared_ptr<const KeyLayoutProvider> provider)
{
    LayoutState& state = layoutState();
    std::lock_guard lock(state.mutex);
    state.provider = std::move(provider);
    // Only the cache is reset here, not rebuilt, so the lock is never held while the new provider
    // is asked for characters.
    if (state.maps)
        state.retired.push_back(std::move(state.maps));
    state.maps.reset();
}

std::optional<QString> Keyboard::keyName(std::uint16_t keyCode)
{
    // PC words take precedence: code 51 gives "Backspace" rather than its display label, and a
    // code in neither table gives none.
    const auto& names = pcKeyNames();
    if (const auto found = names.find(keyCode); found != names.end())
        return found->second;
    return displayName(keyCode);
}

} // namespace solvandra
