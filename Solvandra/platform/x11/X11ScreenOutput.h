#pragma once

// Which RandR output shows a screen, looked up by the name Qt gives the screen: a RandR monitor's
// name (RandR 1.5), or an output's name on servers without monitors.
#include <QString>

#include <cstdint>
#include <optional>

namespace solvandra::x11 {

// The first output of the monitor of that name, or the output of that name when no monitor has
// it; none when neither shows anything, or without an X11 connection.
std::optional<std::uint32_t> randrOutputOf(const QString& screenName);

// The output of that name (the server's own name for it, "screen" under Xvfb); none when absent.
std::optional<std::uint32_t> randrOutputNamed(const QString& outputName);

} // namespace solvandra::x11
