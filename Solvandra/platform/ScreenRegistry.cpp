/*
 * Hands out screen numbers from one process-wide name-to-number map, and finds a screen by number
 * by scanning the current list.
 */
#include "platform/ScreenRegistry.h"

#include <map>

namespace solvandra {

int ScreenRegistry::screenNumber(const QString& screenName)
{
    static std::map<QString, int> numbers;
    static int lastNumber = 0;
    // try_emplace inserts only for an unseen name; for example, names A, B, A give 1, 2, 1.
    auto [it, isNew] = numbers.try_emplace(screenName, lastNumber + 1);
    if (isNew)
        ++lastNumber;
    return it->second;
}

std::optional<ScreenInfo> ScreenRegistry::screen(int number)
{
    for (const ScreenInfo& screen : Screens::list()) {
        if (screenNumber(screen) == number)
            return screen;
    }
    return std::nullopt;
}

} // namespace solvandra
