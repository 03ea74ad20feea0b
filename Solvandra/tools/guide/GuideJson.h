#pragma once

#include "tools/guide/Guide.h"

#include <nlohmann/json.hpp>

namespace solvandra {

// Every member is required and must be of its own kind; members of other names are ignored.
// Anything else throws, so that one bad guide rejects the whole stored list.
void to_json(nlohmann::json& json, const Guide& guide);
void from_json(const nlohmann::json& json, Guide& guide);

namespace guidejson {

// A stored number: integral values are written without a fraction (300, not 300.0).
nlohmann::json number(double value);
// The member `name` of an object; throws when it is missing.
const nlohmann::json& member(const nlohmann::json& object, const char* name);
// A member's value of the required kind; throws otherwise (a boolean is no number here).
double numberValue(const nlohmann::json& value);
bool boolValue(const nlohmann::json& value);

} // namespace guidejson

} // namespace solvandra
