#include "platform/SingleInstance.h"

#include "support/RunLoop.h"

#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <optional>

using namespace solvandra;

TEST(SingleInstance, OneApplicationPerDisplayName)
{
    const std::pair<const char*, const char*> cases[] = {
        {":0", "solvandra-display_0"},
        {":0.0", "solvandra-display_0"},
        {":0.1", "solvandra-display_0"},
        {":12", "solvandra-display_12"},
        {"localhost:10.0", "solvandra-displaylocalhost_10"},
        {"/tmp/../x:1", "solvandra-display_tmp_.._x_1"},
        {"", "solvandra-displaynone"},
    };
    for (const auto& [display, key] : cases)
        EXPECT_EQ(SingleInstance::keyForDisplay(display).toStdString(), key) << display;
}

TEST(SingleInstance, ALaterLaunchHandsOverToTheRunningOne)
{
    QTemporaryDir runtime;
    auto running = std::make_optional<SingleInstance>("solvandra-display_7", runtime.path());
    ASSERT_TRUE(running->claim());
    int requests = 0;
    QObject::connect(&*running, &SingleInstance::activationRequested, [&] { ++requests; });

    // Another display is another application.
    SingleInstance elsewhere("solvandra-display_8", runtime.path());
    EXPECT_TRUE(elsewhere.claim());

    // The later launch blocks while it hands over; the running one answers from its run loop.
    SingleInstance later("solvandra-display_7", runtime.path());
    ASSERT_FALSE(later.claim());
    auto handedOver = std::async(std::launch::async, [&later] { return later.handOver(); });
    ASSERT_TRUE(test::runUntil([&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(handedOver.get());
    EXPECT_EQ(requests, 1);

    // Once the running one is gone, the display is free again, its socket file notwithstanding.
    running.reset();
    SingleInstance next("solvandra-display_7", runtime.path());
    EXPECT_TRUE(next.claim());
}

TEST(SingleInstance, AHandOverToNoAnswerFailsInTime)
{
    QTemporaryDir runtime;
    SingleInstance later("solvandra-display_9", runtime.path());
    EXPECT_FALSE(later.handOver(300));
}

TEST(SingleInstance, AClientThatNeverEndsItsLineIsDroppedAndLaterLaunchesStillGetThrough)
{
    QTemporaryDir runtime;
    SingleInstance running("solvandra-display_5", runtime.path());
    ASSERT_TRUE(running.claim());
    int requests = 0;
    QObject::connect(&running, &SingleInstance::activationRequested, [&] { ++requests; });

    // A request that arrives in pieces is still one request.
    QLocalSocket slow;
    slow.connectToServer(running.socketPath());
    ASSERT_TRUE(slow.waitForConnected(5000));
    slow.write("acti");
    ASSERT_TRUE(slow.flush());
    ASSERT_TRUE(test::runUntil([&] { return slow.bytesToWrite() == 0; }));
    slow.write("vate\n");
    ASSERT_TRUE(test::runUntil([&] { return slow.canReadLine(); }));
    EXPECT_EQ(slow.readLine(), "ok\n");
    EXPECT_EQ(requests, 1);

    // A client streaming bytes without a line end is cut off rather than buffered.
    QLocalSocket streaming;
    streaming.connectToServer(running.socketPath());
    ASSERT_TRUE(streaming.waitForConnected(5000));
    const QByteArray chunk(64 * 1024, 'x');
    qint64 sent = 0;
    const bool dropped = test::runUntil([&] {
        if (streaming.state() != QLocalSocket::ConnectedState)
            return true;
        if (streaming.bytesToWrite() < chunk.size() && sent < 64 * chunk.size())
            sent += streaming.write(chunk);
        return false;
    });
    EXPECT_TRUE(dropped) << sent << " bytes sent and the connection still open";
    EXPECT_EQ(requests, 1);

    SingleInstance later("solvandra-display_5", runtime.path());
    ASSERT_FALSE(later.claim());
    auto handedOver = std::async(std::launch::async, [&later] { return later.handOver(); });
    ASSERT_TRUE(test::runUntil([&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(handedOver.get());
    EXPECT_EQ(requests, 2);
}
