#pragma once

#include "base/DefaultsKey.h"
#include "tools/frame/FrameMode.h"
#include "tools/frame/FramePreset.h"

#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace solvandra {

// A preset the user saved: its name, the Frame's mode when it was saved (shown on its card, not
// used when applying) and what it applies. The id tells presets apart within one run only: it is
// never stored, and every decoded preset gets a new one.
struct CustomPreset {
    QUuid id;
    QString name;
    FrameMode mode = FrameMode::grid;
    FramePreset value{FramePreset::Grid{}};

    static CustomPreset make(QString name, FrameMode mode, FramePreset value)
    {
        return {QUuid::createUuid(), std::move(name), mode, std::move(value)};
    }

    // {"name", "mode", "value"}; other members are ignored. Throws a JSON error when a member is
    // missing or malformed or the mode names no mode.
    static CustomPreset decode(const nlohmann::json& json);

    // The presets of a stored list, in order. A malformed entry is skipped (and reported on
    // standard output) rather than costing every other preset.
    static std::vector<CustomPreset> decodeList(const nlohmann::json& array);
};

void to_json(nlohmann::json& json, const CustomPreset& preset);

// The stored list, entry by entry: one damaged preset never takes the others with it, and the
// next save keeps them. The stored form is the JSON text of the array.
template <> struct DefaultsCoding<std::vector<CustomPreset>> {
    static QVariant encode(const std::vector<CustomPreset>& presets);
    static std::optional<std::vector<CustomPreset>> decode(const QVariant& stored);
};

} // namespace solvandra
