#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace solvandra {

// A colour as three whole numbers, 0 to 255 for real colours: the key of colour counts and the
// measure of HTML colour distances.
struct RGB {
    int64_t r = 0;
    int64_t g = 0;
    int64_t b = 0;

    bool operator==(const RGB&) const = default;

    // "#RRGGBB" or "RRGGBB", either letter case. A text that starts with "#" loses every "#";
    // characters after the sixth are ignored ("#FF000080" is red). Fewer than six characters, or
    // a pair that is not two hexadecimal digits (a sign included), gives none rather than a
    // made-up colour.
    static std::optional<RGB> fromHexString(const QString& text);
};

} // namespace solvandra

template <> struct std::hash<solvandra::RGB> {
    std::size_t operator()(const solvandra::RGB& rgb) const noexcept
    {
        std::size_t seed = 0;
        for (int64_t part : {rgb.r, rgb.g, rgb.b})
            seed ^= std::hash<int64_t>{}(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
