/*
 * Reads and writes guide groups as JSON and stores the whole list as one settings string.
 * decodeGroup reads one group. from_json uses it strictly and rethrows on any bad guide, while
 * decodeGuideGroups catches errors per guide and per group, dropping damaged entries with a
 * message. In DefaultsCoding, encode dumps the list, and decode parses the stored text without
 * exceptions and passes any array to decodeGuideGroups.
 */
#include "tools/guide/GuideGroupJson.h"
#include "tools/guide/GuideJson.h"

#include <QStringList>

#include <functional>
#include <iostream>
#include <utility>

namespace solvandra {

namespace {

// [a, b] of two numbers.
std::pair<double, double> numberPair(const nlohmann::json& value)
{
    if (!value.is_array() || value.size() != 2)
        throw nlohmann::json::type_error::create(302, "a pair of numbers is required", &value);
    return {guidejson::numberValue(value[0]), guidejson::numberValue(value[1])};
}

} // namespace

void to_json(nlohmann::json& json, const GuideGroup& group)
{
    using guidejson::number;
    json = nlohmann::json::object();
    json["frame"] = nlohmann::json::array({
        nlohmann::json::array({number(group.frame.origin.x), number(group.frame.origin.y)}),
        nlohmann::json::array({number(group.frame.size.width), number(group.frame.size.height)}),
    });
    json["guides"] = group.guides;
    json["showDistances"] = group.showDistances;
}

namespace {

// A group's members; onBadGuide decides what a guide that does not read costs.
GuideGroup decodeGroup(const nlohmann::json& json,
                       const std::function<void(const nlohmann::json::exception&)>& onBadGuide)
{
    GuideGroup decoded;
    // The frame, showDistances and the guides array are each required. A fault in any of them
    // throws out of decodeGroup and loses the whole group, whatever onBadGuide does.
    const auto& frame = guidejson::member(json, "frame");
    if (!frame.is_array() || frame.size() != 2)
        throw nlohmann::json::type_error::create(302, "a frame of two pairs is required", &frame);
    const auto [x, y] = numberPair(frame[0]);
    const auto [width, height] = numberPair(frame[1]);
    decoded.frame = Rect(x, y, width, height);
    decoded.showDistances = guidejson::boolValue(guidejson::member(json, "showDistances"));
    const auto& guides = guidejson::member(json, "guides");
    if (!guides.is_array())
        throw nlohmann::json::type_error::create(302, "a list of guides is required", &guides);
    for (const auto& guide : guides) {
        try {
            // Each guide is caught on its own, so onBadGuide can drop it and let the rest of the
            // list load.
            decoded.guides.push_back(guide.get<Guide>());
        } catch (const nlohmann::json::exception& error) {
            onBadGuide(error);
        }
    }
    return decoded;
}

} // namespace

void from_json(const nlohmann::json& json, GuideGroup& group)
{
    // Rethrowing makes one bad guide fail the whole group.
    group = decodeGroup(json, [](const nlohmann::json::exception& error) { throw error; });
}

std::vector<GuideGroup> decodeGuideGroups(const nlohmann::json& array)
{
    std::vector<GuideGroup> groups;
    if (!array.is_array())
        return groups;
    for (const auto& entry : array) {
        try {
            groups.push_back(decodeGroup(entry, [](const nlohmann::json::exception& error) {
                std::cout << "Skipped a malformed guide: " << error.what() << std::endl;
            }));
        } catch (const nlohmann::json::exception& error) {
            std::cout << "Skipped a malformed guide group: " << error.what() << std::endl;
        }
    }
    return groups;
}

QVariant DefaultsCoding<std::vector<GuideGroup>>::encode(const std::vector<GuideGroup>& groups)
{
    return QString::fromStdString(nlohmann::json(groups).dump());
}

std::optional<std::vector<GuideGroup>> DefaultsCoding<std::vector<GuideGroup>>::decode(const QVariant& stored)
{
    // Any other stored type, such as a number, reads as nothing stored. A split list is joined
    // back on commas: the pieces "[1" and "2]" become "[1,2]".
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QStringList)
        return std::nullopt;
    // A hand-edited file may hold an unquoted text with commas, which the settings read as a list.
    const QString text =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(",") : stored.toString();
    // With exceptions off, malformed text parses to a discarded value, which fails the array test
    // below.
    const auto array = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (!array.is_array()) {
        std::cout << "Ignored the stored guides: not a list of guide groups" << std::endl;
        return std::nullopt;
    }
    // An array whose entries are all damaged still gives an empty list, not nothing.
    return decodeGuideGroups(array);
}

} // namespace solvandra
