#pragma once

// JSON coding of the enumerations with raw values, for the files that encode or decode them; kept
// out of RawValue.h, which nearly every file includes, so that the JSON library is compiled only
// where it is used.
#include "base/RawValue.h"

#include <nlohmann/json.hpp>

#include <string>

namespace solvandra {

// JSON coding by raw value; an unknown text fails to decode (and a stored setting then reads as
// its default).
template <HasRawValues E> void to_json(nlohmann::json& json, const E& value) { json = rawValue(value); }

template <HasRawValues E> void from_json(const nlohmann::json& json, E& value)
{
    if (!json.is_string())
        throw nlohmann::json::type_error::create(302, "raw value must be a string", &json);
    auto decoded = fromRawValue<E>(json.get<std::string>());
    if (!decoded)
        throw nlohmann::json::other_error::create(501, "unknown raw value " + json.get<std::string>(), &json);
    value = *decoded;
}

} // namespace solvandra
