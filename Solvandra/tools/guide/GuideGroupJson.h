#pragma once

#include "tools/guide/GuideGroup.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace solvandra {

// Strict as Guide's coding: a frame that is not two pairs of numbers, a missing member or one of
// the wrong kind throws.
void to_json(nlohmann::json& json, const GuideGroup& group);
void from_json(const nlohmann::json& json, GuideGroup& group);

// The stored list read entry by entry: a group whose own members do not read, or a guide that
// does not, is skipped with a line on standard output and the rest is kept, so one damaged entry
// costs no screen the guides it still has. Anything but an array reads as no groups.
std::vector<GuideGroup> decodeGuideGroups(const nlohmann::json& array);

} // namespace solvandra
