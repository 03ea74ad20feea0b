#pragma once

#include <QString>

#include <cstdint>

namespace solvandra {

// The user's keyboard layout as the key tables need it: what a physical key (virtual key code)
// shows with no modifier held.
class KeyLayoutProvider {
public:
    virtual ~KeyLayoutProvider() = default;

    // The text the key produces, exactly (it may be several UTF-16 units); empty when the layout
    // produces nothing for it or has no such key.
    virtual QString keyOutput(std::uint16_t keyCode) const = 0;
};

} // namespace solvandra
