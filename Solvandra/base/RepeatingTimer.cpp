#include "base/RepeatingTimer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace solvandra {

namespace {

// One Qt timer and everyone who runs on it.
struct Ticker {
    QTimer timer;
    std::map<std::uint64_t, std::function<void()>> callers;
    std::uint64_t nextId = 0;

    void tick()
    {
        // A caller may cancel itself or another, or start a timer: walk the ones present now
        // and skip any that went away meanwhile.
        std::vector<std::uint64_t> ids;
        ids.reserve(callers.size());
        for (const auto& entry : callers)
            ids.push_back(entry.first);
        for (std::uint64_t id : ids) {
            const auto it = callers.find(id);
            if (it == callers.end())
                continue;
            auto fn = it->second; // a copy: it may cancel itself while running
            fn();
        }
    }
};

// The tickers by interval in milliseconds; each lives while it has callers.
std::map<int, std::unique_ptr<Ticker>>& tickers()
{
    static auto* all = new std::map<int, std::unique_ptr<Ticker>>;
    return *all;
}

} // namespace

Cancellable repeatingTimer(double seconds, std::function<void()> fn)
{
    if (!QCoreApplication::instance() || !fn)
        return Cancellable();
    const int interval = std::max(1, static_cast<int>(std::lround(seconds * 1000)));
    auto& ticker = tickers()[interval];
    if (!ticker) {
        ticker = std::make_unique<Ticker>();
        ticker->timer.setTimerType(Qt::PreciseTimer);
        ticker->timer.setInterval(interval);
        QObject::connect(&ticker->timer, &QTimer::timeout, [raw = ticker.get()] { raw->tick(); });
        ticker->timer.start();
    }
    const std::uint64_t id = ticker->nextId++;
    ticker->callers.emplace(id, std::move(fn));
    return Cancellable([interval, id] {
        auto& all = tickers();
        const auto it = all.find(interval);
        if (it == all.end() || !it->second->callers.erase(id) || !it->second->callers.empty())
            return;
        // The last caller went; the cancellation may come from inside the timer's own call. The
        // ticker goes with the queued call, run or not: an application that ends before its
        // next pass drops the call, and the ticker with it.
        std::shared_ptr<Ticker> done(it->second.release());
        all.erase(it);
        done->timer.stop();
        done->callers.clear();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done] {}, Qt::QueuedConnection);
    });
}

} // namespace solvandra
