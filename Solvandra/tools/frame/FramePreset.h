#pragma once

#include "tools/frame/CornerType.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <variant>
#include <vector>

namespace solvandra {

// A piece of Frame configuration applied with one click: a grid, a golden grid, a frame size, or
// a named group of these applied one after the other (groups may nest).
struct FramePreset {
    struct Grid {
        double rows = 1;
        double columns = 1;
        double gutter = 20;
        bool operator==(const Grid&) const = default;
    };
    struct GoldenGrid {
        double divisions = 5;
        CornerType corner = CornerType::topLeft;
        bool operator==(const GoldenGrid&) const = default;
    };
    struct Screen {
        double width = 0;
        double height = 0;
        bool operator==(const Screen&) const = default;
    };
    struct Group {
        QString name;
        std::vector<FramePreset> items;
        bool operator==(const Group& other) const;
    };

    // The kinds in their fixed order, which is also the order in which decoding tries them.
    std::variant<Grid, GoldenGrid, Screen, Group> kind;

    FramePreset(Grid grid) : kind(grid) {}
    FramePreset(GoldenGrid goldenGrid) : kind(goldenGrid) {}
    FramePreset(Screen screen) : kind(screen) {}
    FramePreset(Group group) : kind(std::move(group)) {}

    bool operator==(const FramePreset&) const = default;

    // What a preset button and a card show: "3 x 3", "1 x 12 [20]", "5 at ◤", "800 x 600",
    // "Group: Tabular". Numbers are shown as whole numbers, truncated.
    QString title() const;

    // The built-in groups "Tabular", "Golden Grid" and "Screen", made once.
    static const std::vector<FramePreset>& builtInGroups();

    // Groups within groups deeper than this are not read: the program saves one level, and every
    // level costs the decoder, the encoder and the destructor a frame of the stack.
    static constexpr int maxNesting = 32;

    // The preset of a JSON object: the first kind, in the fixed order, whose member is present
    // and decodes completely; the 1 x 1 grid with gutter 20 when none does. Throws a JSON type
    // error when the value is not an object at all, and a JSON out-of-range error when its groups
    // nest deeper than maxNesting.
    static FramePreset decode(const nlohmann::json& json);
};

// {"grid": {"rows", "columns", "gutter"}}, {"goldenGrid": {"divisions", "corner"}},
// {"screen": {"width", "height"}} or {"group": {"name", "items": [...]}}.
void to_json(nlohmann::json& json, const FramePreset& preset);

} // namespace solvandra
