#pragma once

#include "tools/lens/palettes/ColorPalette.h"

#include <nlohmann/json.hpp>

namespace solvandra {

// {"name": "Default", "colors": ["#FF0000"]}; both members are required when reading.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PaletteRecord, name, colors)

} // namespace solvandra
