#pragma once

#include "platform/DefaultsKey.h"
#include "platform/Geometry.h"
#include "tools/guide/Guide.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace solvandra {

// One screen's guides as they are stored under "guide.groups":
// {"frame": [[x, y], [width, height]], "guides": [...], "showDistances": false}. The frame is the
// group window's frame in screen points (y up), the zero rectangle for a group without a window;
// only its size is read back, to find the screen the guides belong to.
struct GuideGroup {
    Rect frame;
    std::vector<Guide> guides;
    bool showDistances = false;

    bool operator==(const GuideGroup&) const = default;
};

// Strict as Guide's coding: a frame that is not two pairs of numbers, a missing member or one of
// the wrong kind throws.
void to_json(nlohmann::json& json, const GuideGroup& group);
void from_json(const nlohmann::json& json, GuideGroup& group);

// The stored list read entry by entry: a group whose own members do not read, or a guide that
// does not, is skipped with a line on standard output and the rest is kept, so one damaged entry
// costs no screen the guides it still has. Anything but an array reads as no groups.
std::vector<GuideGroup> decodeGuideGroups(const nlohmann::json& array);

// "guide.groups" is written as the compact JSON array and read with decodeGuideGroups(); a text
// that is no JSON array reads as nothing stored.
template <>
struct DefaultsCoding<std::vector<GuideGroup>> {
    static QVariant encode(const std::vector<GuideGroup>& groups);
    static std::optional<std::vector<GuideGroup>> decode(const QVariant& stored);
};

} // namespace solvandra
