#pragma once

#include "platform/Screens.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace solvandra {

// A screen's identity for the per-screen tools (one window and one group per screen): its
// number, stable for the life of the process. Screens are told apart by name, so a screen keeps
// its number when its frame or resolution changes, and one that is unplugged and plugged in
// again gets its old number back.
//
// The screens themselves come from Screens::list(), the primary screen first.
class ScreenRegistry {
public:
    // The number of no screen, carried by the Guide's placeholder group.
    static constexpr int placeholderNumber = -1;

    // The screen's number: the first name ever seen gets 1, each new name the next number;
    // numbers are never reused. Asked again, the same name gives the same number.
    static int screenNumber(const ScreenInfo& screen) { return screenNumber(screen.name); }
    static int screenNumber(const QString& screenName);

    // The first screen of the list now whose number is this one; none when it is gone.
    static std::optional<ScreenInfo> screen(int number);
};

} // namespace solvandra
