#pragma once

#include <map>
#include <string>

namespace solvandra {

// A text template ({{name}} escaped for HTML, {{{name}}} as is) rendered with named texts.
class Template {
public:
    explicit Template(std::string templateString);
    bool isValid() const;
    std::string errorMessage() const;
    // Renders the template; an invalid template renders as an empty text.
    std::string render(const std::map<std::string, std::string>& dictionary) const;

private:
    std::string source_;
};

} // namespace solvandra
