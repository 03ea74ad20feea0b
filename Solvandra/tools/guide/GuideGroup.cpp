/*
 * Encodes a GuideGroup to JSON and back. The frame is written as two number pairs, and the guides
 * use Guide's own coding.
 */
#include "tools/guide/GuideGroup.h"

#include <utility>

namespace solvandra {

namespace {

// [a, b] of two numbers.
std::pair<double, double> numberPair(const nlohmann::json& value)
{
    // Anything but a two-element array, such as [1, 2, 3] or a bare number, throws type error 302.
    if (!value.is_array() || value.size() != 2)
        throw nlohmann::json::type_error::create(302, "a pair of numbers is required", &value);
    return {guidejson::numberValue(value[0]), guidejson::numberValue(value[1])};
}

} // namespace

void to_json(nlohmann::json& json, const GuideGroup& group)
{
    using guidejson::number;
    json = nlohmann::json::object();
    // Written as [[x, y], [width, height]], each number through guidejson::number.
    json["frame"] = nlohmann::json::array({
        nlohmann::json::array({number(group.frame.origin.x), number(group.frame.origin.y)}),
        nlohmann::json::array({number(group.frame.size.width), number(group.frame.size.height)}),
    });
    json["guides"] = group.guides;
    json["showDistances"] = group.showDistances;
}

void from_json(const nlohmann::json& json, GuideGroup& group)
{
    GuideGroup decoded;
    const auto& frame = guidejson::member(json, "frame");
    if (!frame.is_array() || frame.size() != 2)
        throw nlohmann::json::type_error::create(302, "a frame of two pairs is required", &frame);
    const auto [x, y] = numberPair(frame[0]);
    const auto [width, height] = numberPair(frame[1]);
    decoded.frame = Rect(x, y, width, height);
    const auto& guides = guidejson::member(json, "guides");
    if (!guides.is_array())
        throw nlohmann::json::type_error::create(302, "a list of guides is required", &guides);
    // All or nothing: one guide that does not read throws out of the whole group.
    decoded.guides = guides.get<std::vector<Guide>>();
    decoded.showDistances = guidejson::boolValue(guidejson::member(json, "showDistances"));
    // Assigned only after every member has been read, so a throw leaves the caller's group as it
    // was.
    group = std::move(decoded);
}

} // namespace solvandra
