#pragma once

// The JSON coding of the settings that are neither Boolean, text, number, date nor data (see
// DefaultsCoding in DefaultsKey.h).
#include "base/DefaultsKey.h"
#include "base/RawValueJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace solvandra {

template <class T, class Enable> QVariant DefaultsCoding<T, Enable>::encode(const T& value)
{
    const std::string text = nlohmann::json::array({nlohmann::json(value)}).dump();
    return QString::fromStdString(text.substr(1, text.size() - 2));
}

template <class T, class Enable> std::optional<T> DefaultsCoding<T, Enable>::decode(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QStringList)
        return std::nullopt;
    // A hand-edited file may hold an unquoted text with commas, which QSettings reads as a list.
    const QString text =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(",") : stored.toString();
    try {
        const auto array = nlohmann::json::parse("[" + text.toStdString() + "]");
        if (!array.is_array() || array.size() != 1)
            return std::nullopt;
        return array.front().get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace solvandra
