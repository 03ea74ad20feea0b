#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace solvandra {

// The help links.
enum class URLType { docs, website, twitter, github, discord };

// The addresses of the help links, which the Help menu and the About tab both show.
class WebAddresses {
public:
    WebAddresses() = delete;

    // The address of a help link: its own setting of the build (SOLVANDRA_DOCS_URL and the like)
    // when that is an http or https address; none otherwise, and the link is then disabled.
    static std::optional<QUrl> url(URLType type);
    // Replaces the build's address texts (tests); an empty optional puts the build's back.
    static void useAddresses(std::optional<std::function<QString(URLType)>> addresses);
};

} // namespace solvandra
