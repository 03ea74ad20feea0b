#pragma once

#include "platform/Geometry.h"
#include "tools/guide/Guide.h"

#include <nlohmann/json.hpp>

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

} // namespace solvandra
