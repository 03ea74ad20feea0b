/*
 * Converts a Guide to and from a JSON object with the members type, offset, selected and locked.
 * Writing stores whole offsets as integers; reading uses strict helpers that throw nlohmann
 * exceptions when a member is missing or of the wrong kind.
 */
#include "tools/guide/GuideJson.h"

#include "base/RawValueJson.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace solvandra {

namespace guidejson {

// Example: 300.0 is written as the integer 300, while 300.5, NaN and infinities stay doubles.
nlohmann::json number(double value)
{
    // Within the range where doubles still hold every integer exactly.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

const nlohmann::json& member(const nlohmann::json& object, const char* name)
{
    // A non-object throws type_error 302 before any lookup.
    if (!object.is_object())
        throw nlohmann::json::type_error::create(302, "an object is required", &object);
    const auto found = object.find(name);
    if (found == object.end())
        throw nlohmann::json::out_of_range::create(403, std::string("missing member ") + name, &object);
    return *found;
}

double numberValue(const nlohmann::json& value)
{
    // nlohmann would read true as 1: only numbers count.
    if (!value.is_number())
        throw nlohmann::json::type_error::create(302, "a number is required", &value);
    // Integers of either sign are read as doubles too.
    return value.get<double>();
}

bool boolValue(const nlohmann::json& value)
{
    if (!value.is_boolean())
        throw nlohmann::json::type_error::create(302, "a boolean is required", &value);
    return value.get<bool>();
}

} // namespace guidejson

void to_json(nlohmann::json& json, const Guide& guide)
{
    json = nlohmann::json::object();
    json["type"] = guide.type;
    json["offset"] = guidejson::number(guide.offset);
    json["selected"] = guide.selected;
    json["locked"] = guide.locked;
}

void from_json(const nlohmann::json& json, Guide& guide)
{
    // Decoding goes into a local Guide, so a throw on any member leaves the target unchanged.
    Guide decoded;
    decoded.type = guidejson::member(json, "type").get<GuideType>();
    decoded.offset = guidejson::numberValue(guidejson::member(json, "offset"));
    decoded.selected = guidejson::boolValue(guidejson::member(json, "selected"));
    decoded.locked = guidejson::boolValue(guidejson::member(json, "locked"));
    guide = decoded;
}

} // namespace solvandra
