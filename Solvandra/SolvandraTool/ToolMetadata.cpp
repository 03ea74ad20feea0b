#include "SolvandraTool/ToolMetadata.h"

#include <array>

namespace solvandra {

namespace {

// Menu key equivalents are command with the digit keys 1 to 6; on the US layout the 5 key has
// code 23 and the 6 key code 22, so Monocle and Crosshair are not in code order.
std::array<ToolMetadata, 6> makeCatalogue()
{
    const auto commandWith = [](std::uint16_t keyCode) { return KeyCombo(modifier::command, keyCode); };
    return {{
        {"Lens", "Le", "lens-tool", 2, commandWith(18)},
        {"Ruler", "Ru", "ruler-tool", 4, commandWith(19)},
        {"Frame", "Fr", "frame-tool", 1, commandWith(20)},
        {"Guide", "Gu", "guide-tool", 1, commandWith(21)},
        {"Monocle", "Mo", "monocle-tool", 1, commandWith(23)},
        {"Crosshair", "Cr", "crosshair-tool", 1, commandWith(22)},
    }};
}

} // namespace

const ToolMetadata& ToolMetadata::of(ToolType type)
{
    static const std::array<ToolMetadata, 6> catalogue = makeCatalogue();
    return catalogue[static_cast<std::size_t>(type)];
}

} // namespace solvandra
