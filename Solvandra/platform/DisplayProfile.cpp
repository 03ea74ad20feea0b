#include "platform/DisplayProfile.h"

#include "platform/x11/X11IccProfile.h"

#include <atomic>
#include <mutex>

namespace solvandra {

namespace {

struct State {
    std::mutex mutex;
    std::optional<QByteArray> overridden;
    std::optional<QByteArray> read;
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
        s.read = x11::readRootIccProfile();
    return *s.read;
}

void DisplayProfile::setOverride(std::optional<QByteArray> profile)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overridden = std::move(profile);
    ++s.generation;
}

int DisplayProfile::generation() { return state().generation.load(); }

} // namespace solvandra
