#include "keyboard/KeyCombo.h"

#include <QHash>

namespace solvandra {

KeyCombo::KeyCombo(ModifierFlags modifiers, std::optional<std::uint16_t> keyCode)
    : modifiers(modifiers)
    , keyCode(keyCode)
{
}

} // namespace solvandra
