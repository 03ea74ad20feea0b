/*
 * Wraps the mustache engine. A Template keeps only its source text, so every validity check, error
 * message and render parses that text again.
 */
#include "base/Template.h"

#include <kainjow/mustache.hpp>

namespace solvandra {

Template::Template(std::string templateString) : source_(std::move(templateString)) {}

bool Template::isValid() const { return kainjow::mustache::mustache(source_).is_valid(); }

std::string Template::errorMessage() const { return kainjow::mustache::mustache(source_).error_message(); }

std::string Template::render(const std::map<std::string, std::string>& dictionary) const
{
    kainjow::mustache::mustache engine(source_);
    if (!engine.is_valid())
        return {};
    kainjow::mustache::data data;
    // Each entry is set as a text value under its own key, and map keys are unique, so no entry
    // overrides another.
    for (const auto& [key, value] : dictionary)
        data.set(key, value);
    return engine.render(data);
}

} // namespace solvandra
