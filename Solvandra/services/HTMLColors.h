#pragma once

#include "services/RGB.h"

#include <QString>

#include <utility>
#include <vector>

namespace solvandra {

// The HTML colour names: every CSS named colour once, without the aliases aqua and fuchsia
// (same as Cyan and Magenta), the "grey" spellings and rebeccapurple.
class HTMLColors {
public:
    // The 138 ("#RRGGBB", name) pairs, in alphabetical order of name; ties in the nearest-name
    // search go to the earlier entry.
    static const std::vector<std::pair<QString, QString>>& table();

    // The name stored for a "#RRGGBB" text (upper case), or empty.
    static QString name(const QString& hexText);

    // The name of the nearest table colour by the weighted max/min component distance.
    static QString nearestName(const RGB& rgb);

    // That distance; 0 only for equal colours.
    static int64_t distance(const RGB& a, const RGB& b);
};

} // namespace solvandra
