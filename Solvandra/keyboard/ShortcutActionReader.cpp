/*
 * Loads a shortcut file from the main bundle and checks that it is a JSON object whose values are
 * all text, leaving the parsing of shortcuts and actions to the caller.
 */
#include "keyboard/ShortcutActionReader.h"

#include "platform/Bundle.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace solvandra {

std::optional<std::map<std::string, std::string>> ShortcutActionReader::readMap(const QString& file)
{
    QString name = file;
    name.remove(QStringLiteral(".json"));
    const auto path = Bundle::main().path(name, QStringLiteral("json"));
    if (!path)
        return std::nullopt;
    const QByteArray data = Bundle::main().data(name, QStringLiteral("json"));
    // Parsed without exceptions: malformed text yields a discarded value, which is tested next.
    const auto json = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    std::map<std::string, std::string> entries;
    for (const auto& [shortcut, action] : json.items()) {
        // One non-text value rejects the whole file, unlike a bad shortcut, which the caller skips
        // one entry at a time.
        if (!action.is_string())
            return std::nullopt;
        entries.emplace(shortcut, action.get<std::string>());
    }
    return entries;
}

void ShortcutActionReader::reportInvalidEntry(const std::string& shortcut, const std::string& action)
{
    std::cout << "Invalid Shortcut or Action for " << shortcut << ": " << action << std::endl;
}

} // namespace solvandra
