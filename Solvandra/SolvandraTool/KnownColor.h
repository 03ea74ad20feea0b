#pragma once

#include "services/Color.h"

#include <QString>

#include <optional>

namespace solvandra {

// Said, under the tool's icon, instead of copying or keeping a colour that could not be read.
inline constexpr const char* unknownColorNotice = "No color can be read here";

// The gate of every action that copies or keeps a tool's colour: the colour when it is known;
// else nothing, and the notice tells the user why nothing happened.
std::optional<Color> knownColorOrNotice(const std::optional<Color>& color, const QString& toolIcon);

} // namespace solvandra
