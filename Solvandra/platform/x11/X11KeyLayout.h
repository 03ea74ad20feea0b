#pragma once

#include "platform/KeyLayoutProvider.h"

#include <array>
#include <memory>
#include <string>

namespace solvandra {

// The X server's current keyboard layout, read once through xkbcommon: for each virtual key
// code, what its key shows without modifiers in the active layout group (or, when that group
// cannot type ASCII letters, the first group that can).
class X11KeyLayout final : public KeyLayoutProvider {
public:
    // None, with a one-line reason in *error, when the layout cannot be read.
    static std::unique_ptr<X11KeyLayout> load(std::string* error);

    QString keyOutput(std::uint16_t keyCode) const override;

private:
    X11KeyLayout() = default;
    std::array<QString, 128> outputs_;
};

} // namespace solvandra
