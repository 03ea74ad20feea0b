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

    // The profile of one screen (0: the primary, then the others in screen-list order) where
    // screens carry their own; the display's profile for a screen without one of its own. Read
    // once per screen and process.
    static QByteArray data(int screen);

    // Replaces the display's profile (tests); nullopt goes back to the display's own.
    static void setOverride(std::optional<QByteArray> profile);
    // Gives one screen a profile of its own (tests); nullopt takes it away again.
    static void setOverride(int screen, std::optional<QByteArray> profile);

    // Changes whenever the profile that data() returns may have changed, so that caches built
    // from it know to rebuild.
    static int generation();
};

} // namespace solvandra
