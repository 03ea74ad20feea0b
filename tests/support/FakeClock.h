#pragma once

// A clock that stands still until the test advances it, installed for the lifetime of the fake.
#include "base/Clock.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace solvandra::test {

class FakeClock final : public Clock {
public:
    FakeClock() { Clock::setShared(this); }
    ~FakeClock() override { Clock::setShared(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    double now() override { return now_; }
    Cancellable after(double delay, std::function<void()> fn) override { return add(delay, 0, std::move(fn)); }
    Cancellable every(double interval, std::function<void()> fn) override
    {
        return add(interval, interval, std::move(fn));
    }

    // Moves time forward by seconds, running every timer that falls due on the way, in the
    // order they fall due (timers due at the same moment in the order they were made).
    void advance(double seconds)
    {
        const double end = now_ + seconds;
        for (;;) {
            auto next = std::min_element(timers_->begin(), timers_->end(), [](const auto& a, const auto& b) {
                return std::pair(a.second->due, a.first) < std::pair(b.second->due, b.first);
            });
            if (next == timers_->end() || next->second->due > end + 1e-9)
                break;
            const std::uint64_t id = next->first;
            const auto timer = next->second;
            now_ = std::max(now_, timer->due);
            if (timer->interval > 0)
                timer->due += timer->interval;
            else
                timers_->erase(id);
            timer->fn();
        }
        now_ = end;
    }

    // Timers that have not yet fired or been cancelled.
    int pendingCount() const { return static_cast<int>(timers_->size()); }
    int repeatingCount() const
    {
        return static_cast<int>(std::count_if(timers_->begin(), timers_->end(),
                                              [](const auto& entry) { return entry.second->interval > 0; }));
    }

private:
    struct Timer {
        double due;
        double interval;
        std::function<void()> fn;
    };

    Cancellable add(double delay, double interval, std::function<void()> fn)
    {
        const std::uint64_t id = next_++;
        timers_->emplace(id, std::make_shared<Timer>(Timer{now_ + std::max(0.0, delay), interval, std::move(fn)}));
        // A cancelled timer leaves the list; one cancelled after the clock is gone has no list.
        std::weak_ptr<Timers> list = timers_;
        return Cancellable([list, id] {
            if (auto timers = list.lock())
                timers->erase(id);
        });
    }

    using Timers = std::map<std::uint64_t, std::shared_ptr<Timer>>;

    double now_ = 1000;
    std::uint64_t next_ = 1;
    std::shared_ptr<Timers> timers_ = std::make_shared<Timers>();
};

} // namespace solvandra::test
