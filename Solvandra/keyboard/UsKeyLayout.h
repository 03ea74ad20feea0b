#pragma once

#include "platform/KeyLayoutProvider.h"

namespace solvandra {

// The US layout as a fixed table: the layout of the offscreen platform and the fallback when the
// window system's layout cannot be read.
class UsKeyLayout final : public KeyLayoutProvider {
public:
    QString keyOutput(std::uint16_t keyCode) const override;
};

} // namespace solvandra
