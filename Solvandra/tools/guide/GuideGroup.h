#pragma once

#include "base/DefaultsKey.h"
#include "base/Geometry.h"
#include "tools/guide/Guide.h"

#include <optional>
#include <vector>

namespace solvandra {

// One screen's guides as they are stored under "guide.groups":
// {"frame": [[x, y], [width, height]], "guides": [...], "showDistances": false}. The frame is the
// group window's frame in screen points (y up), the zero rectangle for a group without a window;
// only its size is read back, to find the screen the guides belong to. Coded in GuideGroupJson.h.
struct GuideGroup {
    Rect frame;
    std::vector<Guide> guides;
    bool showDistances = false;

    bool operator==(const GuideGroup&) const = default;
};

// "guide.groups" is written as the compact JSON array and read with decodeGuideGroups(); a text
// that is no JSON array reads as nothing stored.
template <> struct DefaultsCoding<std::vector<GuideGroup>> {
    static QVariant encode(const std::vector<GuideGroup>& groups);
    static std::optional<std::vector<GuideGroup>> decode(const QVariant& stored);
};

} // namespace solvandra
