/*
 * Caches the display's ICC profile and each screen's under one mutex, reading from the backend at
 * most once per process and per screen, while test overrides take precedence over anything read.
 * Every override change bumps the atomic generation so caches built from a profile can tell to
 * rebuild; reading never bumps it.
 */
#include "platform/DisplayProfile.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

#include <atomic>
#include <map>
#include <mutex>

namespace solvandra {

namespace {

struct State {
    std::mutex mutex;
    std::optional<QByteArray> overridden;
    std::optional<QByteArray> read;
    std::map<int, QByteArray> screensOverridden;
    std::map<int, QByteArray> screensRead;
    std::atomic<int> generation{0};
};

State& state()
{
    static State shared;
    return shared;
}

} // namespace

QByteArray DisplayProfile::data()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.overridden)
        return *s.overridden;
    if (!s.read)
        s.read = backend().displayProfile();
    return *s.read;
}

QByteArray DisplayProfile::data(int screen)
{
    // Screen 0 and negative numbers skip the per-screen maps and go straight to the display's
    // profile.
    if (screen > 0) {
        State& s = state();
        std::unique_lock lock(s.mutex);
        if (const auto given = s.screensOverridden.find(screen); given != s.screensOverridden.end())
            return given->second;
        // While a display override is set, the screens' read profiles are skipped, so the override
        // reaches every screen that has no override of its own.
        if (!s.overridden) {
            auto read = s.screensRead.find(screen);
            if (read == s.screensRead.end())
                read = s.screensRead.emplace(screen, backend().displayProfile(screen)).first;
            // An empty read profile stays cached, so that screen is not asked again and keeps
            // falling back to the display's profile.
            if (!read->second.isEmpty())
                return read->second;
        }
    }
    // The lock taken above has gone out of scope here, which matters because data() locks the same
    // non-recursive mutex.
    return data();
}

void DisplayProfile::setOverride(std::optional<QByteArray> profile)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overridden = std::move(profile);
    // Clearing the display override also drops every screen override, returning fully to the
    // profiles read from the backend.
    if (!s.overridden)
        s.screensOverridden.clear();
    ++s.generation;
}

void DisplayProfile::setOverride(int screen, std::optional<QByteArray> profile)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (profile)
        s.screensOverridden[screen] = std::move(*profile);
    else
        s.screensOverridden.erase(screen);
    ++s.generation;
}

int DisplayProfile::generation() { return state().generation.load(); }

} // namespace solvandra
