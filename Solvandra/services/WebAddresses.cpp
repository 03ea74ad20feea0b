#include "services/WebAddresses.h"

#include "BuildInfo.h"

namespace solvandra {

namespace {

// The address text the build gives each link.
QString builtAddress(URLType type)
{
    switch (type) {
    case URLType::docs:
        return QString::fromUtf8(buildinfo::docsUrl);
    case URLType::website:
        return QString::fromUtf8(buildinfo::websiteUrl);
    case URLType::twitter:
        return QString::fromUtf8(buildinfo::twitterUrl);
    case URLType::github:
        return QString::fromUtf8(buildinfo::githubUrl);
    case URLType::discord:
        return QString::fromUtf8(buildinfo::discordUrl);
    }
    return {};
}

std::optional<std::function<QString(URLType)>>& givenAddresses()
{
    static std::optional<std::function<QString(URLType)>> addresses;
    return addresses;
}

} // namespace

void WebAddresses::useAddresses(std::optional<std::function<QString(URLType)>> addresses)
{
    givenAddresses() = std::move(addresses);
}

std::optional<QUrl> WebAddresses::url(URLType type)
{
    const QUrl address(givenAddresses() ? (*givenAddresses())(type) : builtAddress(type));
    // Only web addresses: the build setting must not turn a help item into a command or a file.
    if (!address.isValid() || (address.scheme() != "https" && address.scheme() != "http") || address.host().isEmpty())
        return std::nullopt;
    return address;
}

} // namespace solvandra
