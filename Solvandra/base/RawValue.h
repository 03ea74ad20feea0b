#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

// Text raw values of an enumeration, declared once per enumeration as one table, in case order:
//
//   template <> struct RawValues<PaletteLayoutType> {
//       static constexpr std::array<std::pair<PaletteLayoutType, std::string_view>, 2> table{{
//           {PaletteLayoutType::horizontal, "horizontal"}, {PaletteLayoutType::vertical, "vertical"}}};
//   };
//
// Stored and encoded spellings never change; new cases only ever go at the end. Their JSON coding
// is in base/RawValueJson.h.
template <class E> struct RawValues;

template <class E>
concept HasRawValues = requires
{
    RawValues<E>::table;
};

template <HasRawValues E> std::string rawValue(E value)
{
    for (const auto& [entry, text] : RawValues<E>::table) {
        if (entry == value)
            return std::string(text);
    }
    return {};
}

template <HasRawValues E> std::optional<E> fromRawValue(std::string_view text)
{
    for (const auto& [entry, raw] : RawValues<E>::table) {
        if (raw == text)
            return entry;
    }
    return std::nullopt;
}

// JSON coding by raw value, defined in base/RawValueJson.h. Declared here so that a file that
// codes one of these enumerations without that header fails to link instead of silently writing
// the case's number.
template <HasRawValues E> void to_json(nlohmann::json& json, const E& value);
template <HasRawValues E> void from_json(const nlohmann::json& json, E& value);

// Every case, in declaration order.
template <HasRawValues E> std::vector<E> allCases()
{
    std::vector<E> cases;
    cases.reserve(std::size(RawValues<E>::table));
    for (const auto& entry : RawValues<E>::table)
        cases.push_back(entry.first);
    return cases;
}

} // namespace solvandra
