#pragma once

#include "platform/HeldModifiers.h"

#include <optional>

namespace solvandra::x11 {

// The modifier state from the server's pointer query; nothing when the server can't be asked.
std::optional<HeldModifiers> queryHeldModifiers();

} // namespace solvandra::x11
