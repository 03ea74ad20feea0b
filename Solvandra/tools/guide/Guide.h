#pragma once

#include "tools/guide/GuideType.h"

namespace solvandra {

// One guide as it is stored under "guide.groups":
// {"type": "vertical", "offset": 300, "selected": true, "locked": false} (GuideJson.h).
struct Guide {
    GuideType type = GuideType::vertical;
    double offset = 0; // window points
    bool selected = false;
    bool locked = false;

    bool operator==(const Guide&) const = default;
};

} // namespace solvandra
