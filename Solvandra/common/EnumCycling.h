#pragma once

#include "base/Diagnostics.h"
#include "base/RawValue.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace solvandra {

// Text-valued enumerations compare and hash by their case texts. Their tables hold distinct
// texts, so this is the same as comparing the cases themselves; the check below keeps it so.
template <HasRawValues E> constexpr bool hasDistinctRawValues()
{
    const auto& table = RawValues<E>::table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i].second == table[j].second || table[i].first == table[j].first)
                return false;
        }
    }
    return true;
}

template <HasRawValues E> constexpr std::string_view rawText(E value)
{
    for (const auto& [entry, text] : RawValues<E>::table) {
        if (entry == value)
            return text;
    }
    return {};
}

template <HasRawValues E> constexpr bool rawValueEquals(E a, E b) { return rawText(a) == rawText(b); }

// Hash by case text, for maps and sets keyed by a text-valued enumeration.
template <HasRawValues E> struct RawValueHash {
    std::size_t operator()(E value) const { return std::hash<std::string_view>{}(rawText(value)); }
};

// The case after value in cases, the first one after the last; nothing when value is not in
// cases (which includes an empty list).
template <HasRawValues E> std::optional<E> next(E value, const std::vector<E>& cases)
{
    static_assert(hasDistinctRawValues<E>(), "raw values of an enumeration must be distinct");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (rawValueEquals(cases[i], value))
            return cases[(i + 1) % cases.size()];
    }
    return std::nullopt;
}

// The step every cycle action takes: the following case in declaration order, wrapping.
template <HasRawValues E> E next(E value)
{
    auto following = next(value, allCases<E>());
    if (!following)
        fatalError("next(): value is not among the cases of its own enumeration");
    return *following;
}

} // namespace solvandra
