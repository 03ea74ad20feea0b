#pragma once

#include "platform/Geometry.h"

#include <nlohmann/json.hpp>

namespace solvandra {

// A point as a stored setting holds it: the array [x, y].
inline void to_json(nlohmann::json& json, const Point& point) { json = nlohmann::json::array({point.x, point.y}); }

inline void from_json(const nlohmann::json& json, Point& point)
{
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number())
        throw nlohmann::json::type_error::create(302, "a point is an array of two numbers", &json);
    point = {json[0].get<double>(), json[1].get<double>()};
}

} // namespace solvandra
