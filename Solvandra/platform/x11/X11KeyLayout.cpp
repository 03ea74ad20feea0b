#include "platform/x11/X11KeyLayout.h"

#include "platform/x11/X11KeyHandles.h"
#include "platform/x11/X11KeyTranslation.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

namespace solvandra {

namespace {

// A dead key shows the spacing form of its accent, as it is printed on the key.
char32_t deadKeyCharacter(xkb_keysym_t keysym)
{
    // Only these thirteen dead keysyms have a spacing form here; any other keysym gives 0, which
    // load treats as no output.
    switch (keysym) {
    case XKB_KEY_dead_grave:
        return U'`';
    case XKB_KEY_dead_acute:
        return U'\u00B4';
    case XKB_KEY_dead_circumflex:
        return U'^';
    case XKB_KEY_dead_tilde:
        return U'~';
    case XKB_KEY_dead_macron:
        return U'\u00AF';
    case XKB_KEY_dead_breve:
        return U'\u02D8';
    case XKB_KEY_dead_abovedot:
        return U'\u02D9';
    case XKB_KEY_dead_diaeresis:
        return U'\u00A8';
    case XKB_KEY_dead_abovering:
        return U'\u02DA';
    case XKB_KEY_dead_doubleacute:
        return U'\u02DD';
    case XKB_KEY_dead_caron:
        return U'\u02C7';
    case XKB_KEY_dead_cedilla:
        return U'\u00B8';
    case XKB_KEY_dead_ogonek:
        return U'\u02DB';
    default:
        return 0;
    }
}

// The first keysym of a key at level 1 of a group; groups beyond the key's own wrap around, as
// the server does.
xkb_keysym_t baseKeysym(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t group)
{
    // A key with no groups, for example an unused keycode, has no symbol.
    const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, key);
    if (groups == 0)
        return XKB_KEY_NoSymbol;
    const xkb_keysym_t* syms = nullptr;
    // The level index 0 is the unshifted level. With one group and group 2 requested, 2 % 1 = 0
    // reads that key's only group.
    const int count = xkb_keymap_key_get_syms_by_level(keymap, key, group % groups, 0, &syms);
    return count > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

bool typesAsciiLetters(xkb_keymap* keymap, xkb_layout_index_t group)
{
    // Each letter found at level 1 is struck out; the group counts as able to type ASCII only when
    // all 26 are gone.
    std::u32string missing = U"abcdefghijklmnopqrstuvwxyz";
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
        const char32_t character = xkb_keysym_to_utf32(baseKeysym(keymap, key, group));
        if (const auto at = missing.find(character); at != std::u32string::npos)
            missing.erase(at, 1);
    }
    return missing.empty();
}

xkb_layout_index_t asciiCapableGroup(xkb_keymap* keymap, xkb_state* state)
{
    const xkb_layout_index_t groups = xkb_keymap_num_layouts(keymap);
    // Defaults to group 0; when several groups report active, the last one wins.
    xkb_layout_index_t active = 0;
    for (xkb_layout_index_t group = 0; group < groups; ++group) {
        if (xkb_state_layout_index_is_active(state, group, XKB_STATE_LAYOUT_EFFECTIVE) > 0)
            active = group;
    }
    // The active group is kept when it can type a to z; otherwise the lowest group that can is
    // taken, and failing that the active one again.
    if (typesAsciiLetters(keymap, active))
        return active;
    for (xkb_layout_index_t group = 0; group < groups; ++group) {
        if (typesAsciiLetters(keymap, group))
            return group;
    }
    return active;
}

} // namespace

std::unique_ptr<X11KeyLayout> X11KeyLayout::load(std::string* error)
{
    auto core = x11::loadCoreKeymap(error);
    if (!core)
        return nullptr;
    xkb_keymap* keymap = core->keymap.get();
    const xkb_layout_index_t group = asciiCapableGroup(keymap, core->state.get());
    std::unique_ptr<X11KeyLayout> layout(new X11KeyLayout);
    // Each virtual code is looked up by the first name the table gives it, so aliases are not
    // tried.
    for (std::uint16_t code = 0; code < layout->outputs_.size(); ++code) {
        const auto name = x11::keyNameForKeyCode(code);
        if (!name)
            continue;
        const xkb_keycode_t key = xkb_keymap_key_by_name(keymap, std::string(*name).c_str());
        if (key == XKB_KEYCODE_INVALID)
            continue;
        const xkb_keysym_t keysym = baseKeysym(keymap, key, group);
        char32_t character = xkb_keysym_to_utf32(keysym);
        // Dead keys have no UTF-32 value, so their accent's spacing form stands in for them; codes
        // still at 0 stay empty.
        if (character == 0)
            character = deadKeyCharacter(keysym);
        // Kept exactly, beyond the basic plane included; the key tables decide what to show.
        if (character != 0)
            layout->outputs_[code] = QString::fromUcs4(&character, 1);
    }
    return layout;
}

QString X11KeyLayout::keyOutput(std::uint16_t keyCode) const
{
    // Codes of 128 and above, like codes without a key, answer an empty string.
    return keyCode < outputs_.size() ? outputs_[keyCode] : QString();
}

} // namespace solvandra
