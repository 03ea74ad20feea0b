// The capture loop of the live tools: it ticks while there is something new to read and sleeps
// while the screen below stands still, woken by the screen or by the store.
#include "services/CaptureLoop.h"

#include "support/FakeWindowCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace solvandra;

namespace {

// A repeating timer the test fires by hand: at most one runs at a time.
struct HandTimer {
    std::shared_ptr<std::function<void()>> running = std::make_shared<std::function<void()>>();
    int started = 0;

    std::function<Cancellable(std::function<void()>)> every()
    {
        return [this](std::function<void()> fn) {
            ++started;
            *running = std::move(fn);
            return Cancellable([running = running] { *running = nullptr; });
        };
    }
    bool isRunning() const { return static_cast<bool>(*running); }
    void fire() const
    {
        if (auto fn = *running) // a copy: the tick may stop the timer
            fn();
    }
};

struct LoopDesk {
    test::FakeWindowCapture capture;
    ObjectWillChange store;
    HandTimer timer;
    int ticks = 0;
    bool somethingNew = true; // what the next tick finds
    Cancellable loop;

    explicit LoopDesk(bool tellsChanges)
    {
        capture.tellsChanges = tellsChanges;
        loop = captureLoop(timer.every(), store.publisher(), [this] {
            ++ticks;
            return somethingNew;
        });
    }
};

} // namespace

TEST(CaptureLoop, ATickThatFindsNothingNewSleepsUntilTheScreenOrTheStoreChanges)
{
    LoopDesk desk(true);
    ASSERT_TRUE(desk.timer.isRunning());
    desk.timer.fire();
    desk.timer.fire();
    EXPECT_EQ(desk.ticks, 2);
    EXPECT_TRUE(desk.timer.isRunning()) << "a tick that read something keeps the loop going";

    desk.somethingNew = false;
    desk.timer.fire();
    EXPECT_FALSE(desk.timer.isRunning()) << "a still screen kept the timer running";
    EXPECT_TRUE(desk.loop.isActive());

    // Below, something may have changed: ticking again, from the next interval on.
    desk.capture.announceChange();
    ASSERT_TRUE(desk.timer.isRunning());
    EXPECT_EQ(desk.ticks, 3);
    desk.timer.fire();
    EXPECT_FALSE(desk.timer.isRunning());

    // The store changed (a new zoom, a thaw): its next request may differ.
    desk.store.send(Void{});
    ASSERT_TRUE(desk.timer.isRunning());
    // Awake, the loop is not started again by every change that comes.
    const int started = desk.timer.started;
    desk.store.send(Void{});
    desk.capture.announceChange();
    EXPECT_EQ(desk.timer.started, started);
    desk.timer.fire();
    EXPECT_FALSE(desk.timer.isRunning());
    EXPECT_EQ(desk.ticks, 5);
}

TEST(CaptureLoop, WhereTheScreensChangesCannotBeToldItNeverSleeps)
{
    LoopDesk desk(false);
    desk.somethingNew = false;
    for (int i = 0; i < 3; ++i)
        desk.timer.fire();
    EXPECT_EQ(desk.ticks, 3);
    EXPECT_TRUE(desk.timer.isRunning());
}

TEST(CaptureLoop, CancelledItStaysStoppedWhatAnyoneAnnounces)
{
    for (const bool asleep : {false, true}) {
        LoopDesk desk(true);
        desk.somethingNew = !asleep;
        desk.timer.fire();
        desk.loop.cancel();
        EXPECT_FALSE(desk.timer.isRunning());
        desk.capture.announceChange();
        desk.store.send(Void{});
        EXPECT_FALSE(desk.timer.isRunning()) << (asleep ? "asleep" : "awake");
        EXPECT_EQ(desk.ticks, 1);
    }

    // Its own tick may stop it (a tool closing as it captures).
    LoopDesk desk(true);
    desk.somethingNew = false;
    desk.loop = captureLoop(desk.timer.every(), desk.store.publisher(), [&desk] {
        desk.loop.cancel();
        return false;
    });
    desk.timer.fire();
    EXPECT_FALSE(desk.timer.isRunning());
    desk.capture.announceChange();
    EXPECT_FALSE(desk.timer.isRunning());
}
