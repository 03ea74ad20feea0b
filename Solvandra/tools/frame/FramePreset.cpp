/*
 * Reads presets from JSON, writes them back, and builds their titles and the built-in groups.
 * Decoding starts at depth 0 and tries each kind in the variant's order; a group decodes its items
 * through decodePreset at depth + 1, so nesting beyond maxNesting throws instead of being cut
 * short. Encoding visits the variant and writes the same member names that decoding reads, and
 * titles format every number through wholeNumber.
 */
#include "tools/frame/FramePreset.h"

#include "base/GeometryJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace solvandra {

namespace {

using nlohmann::json;

// A number shown in a title: truncated towards zero; beyond the 64-bit range it stops at the
// range's ends, and a value that is no number at all shows as 0.
QString wholeNumber(double value)
{
    // Checked first: every comparison with NaN is false, so NaN would reach the cast below.
    if (std::isnan(value))
        return QStringLiteral("0");
    // As a double this literal is 2^63, so >= catches every value the int64 cast cannot hold; 1e19
    // shows as 9223372036854775807.
    if (value >= 9223372036854775807.0)
        return QString::number(std::numeric_limits<std::int64_t>::max());
    // -2^63 fits exactly, so that value takes this branch and shows the same as through the cast.
    if (value <= -9223372036854775808.0)
        return QString::number(std::numeric_limits<std::int64_t>::min());
    // Truncation goes towards zero: 2.9 shows "2" and -2.9 shows "-2".
    return QString::number(static_cast<std::int64_t>(std::trunc(value)));
}

std::optional<double> number(const json& record, const char* key)
{
    const auto member = record.find(key);
    // A string such as "3", a null or a bool counts as absent, so the kind fails to decode;
    // integers and floats both read as double.
    if (member == record.end() || !member->is_number())
        return std::nullopt;
    return member->get<double>();
}

// The record of one kind, when the object has that member and it decodes completely.
const json* record(const json& object, const char* kind)
{
    const auto member = object.find(kind);
    // The pointer refers into the given object and is valid only while it lives.
    return member != object.end() && member->is_object() ? &*member : nullptr;
}

std::optional<FramePreset::Grid> decodeGrid(const json& object)
{
    const json* grid = record(object, "grid");
    if (!grid)
        return std::nullopt;
    const auto rows = number(*grid, "rows");
    const auto columns = number(*grid, "columns");
    const auto gutter = number(*grid, "gutter");
    // One missing field fails the whole kind, and decodePreset moves on to the next kind.
    if (!rows || !columns || !gutter)
        return std::nullopt;
    return FramePreset::Grid{*rows, *columns, *gutter};
}

std::optional<FramePreset::GoldenGrid> decodeGoldenGrid(const json& object)
{
    const json* golden = record(object, "goldenGrid");
    if (!golden)
        return std::nullopt;
    const auto divisions = number(*golden, "divisions");
    const auto corner = golden->find("corner");
    if (!divisions || corner == golden->end() || !corner->is_string())
        return std::nullopt;
    // An unknown corner string fails the kind just as a missing one does.
    const auto cornerType = fromRawValue<CornerType>(corner->get<std::string>());
    if (!cornerType)
        return std::nullopt;
    return FramePreset::GoldenGrid{*divisions, *cornerType};
}

std::optional<FramePreset::Screen> decodeScreen(const json& object)
{
    const json* screen = record(object, "screen");
    if (!screen)
        return std::nullopt;
    const auto width = number(*screen, "width");
    const auto height = number(*screen, "height");
    if (!width || !height)
        return std::nullopt;
    return FramePreset::Screen{*width, *height};
}

// Declared ahead because decodeGroup and decodePreset call each other.
FramePreset decodePreset(const json& value, int depth);

std::optional<FramePreset::Group> decodeGroup(const json& object, int depth)
{
    const json* group = record(object, "group");
    if (!group)
        return std::nullopt;
    // Not a failed kind but a preset no one made: it is refused whole rather than cut short.
    if (depth >= FramePreset::maxNesting)
        throw json::out_of_range::create(
            406, "a frame preset nests groups deeper than " + std::to_string(FramePreset::maxNesting) + " levels",
            &object);
    // The depth check above runs before these checks, so a group at depth 32 (the 33rd level,
    // counting the top as 0) throws even if its own name or items are malformed.
    const auto name = group->find("name");
    const auto items = group->find("items");
    // A group without a string name or an array of items fails, and decodePreset falls back on the
    // default grid.
    if (name == group->end() || !name->is_string() || items == group->end() || !items->is_array())
        return std::nullopt;
    FramePreset::Group result{QString::fromStdString(name->get<std::string>()), {}};
    // Items keep their JSON order, which is the order FrameStore::apply later follows.
    for (const json& item : *items) {
        // An item that is no object fails the whole group; any other item falls back on its own.
        if (!item.is_object())
            return std::nullopt;
        // An object item that fails every kind becomes the default grid, but a depth error from
        // deeper down propagates out of the whole decode.
        result.items.push_back(decodePreset(item, depth + 1));
    }
    return result;
}

FramePreset decodePreset(const json& value, int depth)
{
    // Items are checked for being objects before they get here, so this throw only happens for the
    // top-level value.
    if (!value.is_object())
        throw json::type_error::create(302, "a frame preset must be an object", &value);
    // An object with several kind members takes the first that decodes: {"screen": ..., "grid":
    // ...} with a complete grid record is a grid.
    if (auto grid = decodeGrid(value))
        return *grid;
    if (auto golden = decodeGoldenGrid(value))
        return *golden;
    if (auto screen = decodeScreen(value))
        return *screen;
    if (auto group = decodeGroup(value, depth))
        return std::move(*group);
    // The same values as Grid's member defaults.
    return FramePreset::Grid{1, 1, 20};
}

json encoded(const FramePreset& preset)
{
    using detail::jsonNumber;
    return std::visit(
        [](const auto& kind) -> json {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, FramePreset::Grid>) {
                return {{"grid",
                         {{"rows", jsonNumber(kind.rows)},
                          {"columns", jsonNumber(kind.columns)},
                          {"gutter", jsonNumber(kind.gutter)}}}};
            } else if constexpr (std::is_same_v<Kind, FramePreset::GoldenGrid>) {
                return {{"goldenGrid", {{"divisions", jsonNumber(kind.divisions)}, {"corner", rawValue(kind.corner)}}}};
            } else if constexpr (std::is_same_v<Kind, FramePreset::Screen>) {
                return {{"screen", {{"width", jsonNumber(kind.width)}, {"height", jsonNumber(kind.height)}}}};
            } else {
                // Starting from an explicit array makes an empty group write [] rather than null,
                // so it still decodes as a group.
                json items = json::array();
                for (const FramePreset& item : kind.items)
                    items.push_back(encoded(item));
                // The name goes out as UTF-8 and decodeGroup reads it back with fromStdString.
                return {{"group", {{"name", kind.name.toStdString()}, {"items", std::move(items)}}}};
            }
        },
        preset.kind);
}

} // namespace

// Item comparison recurses through nested groups.
bool FramePreset::Group::operator==(const Group& other) const { return name == other.name && items == other.items; }

QString FramePreset::title() const
{
    return std::visit(
        [](const auto& kind) -> QString {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Grid>) {
                QString text = wholeNumber(kind.rows) + " x " + wholeNumber(kind.columns);
                // A fractional gutter counts here before truncation: Grid{2.7, 4, 0.5} shows "2 x
                // 4 [0]", while a gutter of 0 or less shows no bracket.
                if (kind.gutter > 0)
                    text += " [" + wholeNumber(kind.gutter) + "]";
                return text;
            } else if constexpr (std::is_same_v<Kind, GoldenGrid>) {
                return wholeNumber(kind.divisions) + " at " + symbol(kind.corner);
            } else if constexpr (std::is_same_v<Kind, Screen>) {
                return wholeNumber(kind.width) + " x " + wholeNumber(kind.height);
            } else {
                // An empty name, as saveCustomPreset gives its groups, shows as "Group: ".
                return "Group: " + kind.name;
            }
        },
        kind);
}

const std::vector<FramePreset>& FramePreset::builtInGroups()
{
    // Built on the first call, with initialisation that the language makes thread-safe; the
    // reference stays valid until the program exits.
    static const std::vector<FramePreset> groups{
        Group{"Tabular", {Grid{1, 1, 0}, Grid{2, 2, 0}, Grid{3, 3, 0}, Grid{4, 4, 0}, Grid{5, 5, 0}, Grid{1, 12, 20}}},
        Group{"Golden Grid", {GoldenGrid{3, CornerType::bottomLeft}, GoldenGrid{5, CornerType::bottomLeft}}},
        Group{"Screen", {Screen{400, 300}, Screen{640, 480}, Screen{800, 600}, Screen{1280, 720}, Screen{1920, 1080}}},
    };
    return groups;
}

// The top-level value is depth 0.
FramePreset FramePreset::decode(const json& value) { return decodePreset(value, 0); }

// nlohmann finds this through argument-dependent lookup, so a FramePreset converts to json
// directly.
void to_json(nlohmann::json& json, const FramePreset& preset) { json = encoded(preset); }

} // namespace solvandra
