#pragma once

#include "services/Color.h"
#include "services/ColorTexts.h"

#include <QString>

#include <optional>

namespace solvandra::test {

// A tool's colour as a test compares it: its hex text, or "unknown" where none could be read.
inline QString hexText(const std::optional<Color>& color)
{
    return color ? hexString(*color) : QStringLiteral("unknown");
}

} // namespace solvandra::test
