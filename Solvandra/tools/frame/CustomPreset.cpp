/*
 * Converts saved presets to and from JSON and the stored settings value. The whole list is stored
 * as one JSON array text. On reading, that text is parsed back into an array and decoded entry by
 * entry, so a bad entry is only skipped.
 */
#include "tools/frame/CustomPreset.h"

#include "base/RawValueJson.h"

#include <iostream>

namespace solvandra {

using nlohmann::json;

CustomPreset CustomPreset::decode(const json& value)
{
    // Raising the library's own type error makes a non-object entry fail like any other malformed
    // one, so decodeList catches it the same way.
    if (!value.is_object())
        throw json::type_error::create(302, "a custom preset must be an object", &value);
    const std::string name = value.at("name").get<std::string>();
    const FrameMode mode = value.at("mode").get<FrameMode>();
    FramePreset preset = FramePreset::decode(value.at("value"));
    // make assigns a fresh id, so ids never carry over from what was stored.
    return make(QString::fromStdString(name), mode, std::move(preset));
}

std::vector<CustomPreset> CustomPreset::decodeList(const json& array)
{
    std::vector<CustomPreset> presets;
    // Anything that is not an array gives an empty list rather than an error.
    if (!array.is_array())
        return presets;
    for (const json& entry : array) {
        try {
            presets.push_back(decode(entry));
        } catch (const json::exception& error) {
            std::cout << "Skipped a malformed custom preset: " << error.what() << std::endl;
        }
    }
    return presets;
}

void to_json(json& out, const CustomPreset& preset)
{
    out = {{"name", preset.name.toStdString()}, {"mode", rawValue(preset.mode)}, {"value", preset.value}};
}

QVariant DefaultsCoding<std::vector<CustomPreset>>::encode(const std::vector<CustomPreset>& presets)
{
    return QString::fromStdString(json(presets).dump());
}

std::optional<std::vector<CustomPreset>> DefaultsCoding<std::vector<CustomPreset>>::decode(const QVariant& stored)
{
    // Any other variant type counts as nothing stored; a string list is joined back with commas
    // before it is parsed.
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QStringList)
        return std::nullopt;
    const QString text =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(",") : stored.toString();
    // With no callback and exceptions turned off, bad text parses to a discarded value, which then
    // fails the array check below.
    const json array = json::parse(text.toStdString(), nullptr, false);
    if (!array.is_array())
        return std::nullopt;
    return CustomPreset::decodeList(array);
}

} // namespace solvandra
