#pragma once

#include <QByteArray>

#include <optional>

namespace solvandra {

// The ICC profile of the display, as the desktop's colour manager publishes it.
class DisplayProfile {
public:
    // The profile's bytes, empty when the display has none (or there is no display). Read once
    // per process; colour management runs fifteen times a second and must not ask the server.
    static QByteArray data();

    // Replaces the display's profile (tests); nullopt goes back to the display's own.
    static void setOverride(std::optional<QByteArray> profile);

    // Changes whenever the profile that data() returns may have changed, so that caches built
    // from it know to rebuild.
    static int generation();
};

} // namespace solvandra
