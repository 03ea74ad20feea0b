#pragma once

#include "base/Geometry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace solvandra {

// Points and sizes as JSON arrays of two numbers ([400,300] for a size), whole numbers written
// without a fraction, as stored settings keep them.
namespace detail {
inline nlohmann::json jsonNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9.0e15)
        return static_cast<long long>(value);
    return value;
}
} // namespace detail

inline void to_json(nlohmann::json& json, const Size& size)
{
    json = nlohmann::json::array({detail::jsonNumber(size.width), detail::jsonNumber(size.height)});
}

inline void from_json(const nlohmann::json& json, Size& size)
{
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number())
        throw nlohmann::json::type_error::create(302, "a size is an array of two numbers", &json);
    size = {json[0].get<double>(), json[1].get<double>()};
}

inline void to_json(nlohmann::json& json, const Point& point)
{
    json = nlohmann::json::array({detail::jsonNumber(point.x), detail::jsonNumber(point.y)});
}

inline void from_json(const nlohmann::json& json, Point& point)
{
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number())
        throw nlohmann::json::type_error::create(302, "a point is an array of two numbers", &json);
    point = {json[0].get<double>(), json[1].get<double>()};
}

} // namespace solvandra
