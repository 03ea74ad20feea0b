#include "platform/SingleInstance.h"

#include "support/FakeClock.h"
#include "support/RunLoop.h"

#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace solvandra;

namespace {

// A raw connection to a socket path, closed when dropped.
class Connection {
public:
    explicit Connection(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toLocal8Bit();
        std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { ::close(fd_); }

    bool connected() const { return connected_; }
    ssize_t send(const QByteArray& bytes) const { return ::send(fd_, bytes.constData(), std::size_t(bytes.size()), 0); }
    // What the other end did with the connection so far.
    enum class State { open, closed, reset };
    State state() const
    {
        char byte = 0;
        const ssize_t got = ::recv(fd_, &byte, 1, MSG_PEEK);
        if (got == 0)
            return State::closed;
        if (got < 0 && errno == ECONNRESET)
            return State::reset;
        return State::open;
    }
    // Runs the event loop until the other end closes or resets the connection: how it ended (a
    // reset says it left bytes unread), or open when it did not.
    State end() const
    {
        State now = State::open;
        test::runUntil([&] { return (now = state()) != State::open; });
        return now;
    }

private:
    int fd_;
    bool connected_ = false;
};

} // namespace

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
    ASSERT_TRUE(
        test::runUntil([&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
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

    // Something listens but takes no one, its queue full (a running application that hangs): a
    // launch that waited to connect would wait for ever. It hands over from a thread of its own,
    // so that a launch that hangs fails this test rather than blocks it.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = later.socketPath().toLocal8Bit();
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(listener, 0), 0);
    Connection queued(later.socketPath());
    ASSERT_TRUE(queued.connected());
    auto result = std::make_shared<std::promise<bool>>();
    auto answered = result->get_future();
    std::thread([result, directory = runtime.path()] {
        result->set_value(SingleInstance("solvandra-display_9", directory).handOver(300));
    }).detach();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the launch still waits to connect";
    EXPECT_FALSE(answered.get());
    ::close(listener);
}

TEST(SingleInstance, OnlyAFewClientsAtOnceAndAnIdleOneIsDroppedInTime)
{
    test::FakeClock clock;
    QTemporaryDir runtime;
    SingleInstance running("solvandra-display_4", runtime.path());
    ASSERT_TRUE(running.claim());
    int requests = 0;
    QObject::connect(&running, &SingleInstance::activationRequested, [&] { ++requests; });

    // Clients that connect and say nothing; they are taken in the order they came.
    std::vector<std::unique_ptr<Connection>> idle;
    for (std::size_t i = 0; i < SingleInstance::maxClients; ++i) {
        idle.push_back(std::make_unique<Connection>(running.socketPath()));
        ASSERT_TRUE(idle.back()->connected());
    }
    // One more is turned away at once, while the others stay.
    Connection extra(running.socketPath());
    ASSERT_TRUE(extra.connected());
    EXPECT_EQ(extra.end(), Connection::State::closed);
    for (const auto& client : idle)
        EXPECT_EQ(client->state(), Connection::State::open);

    // Short of their time they are kept: a newcomer is still turned away.
    clock.advance(SingleInstance::clientTimeout - 0.5);
    Connection early(running.socketPath());
    EXPECT_EQ(early.end(), Connection::State::closed);
    for (const auto& client : idle)
        EXPECT_EQ(client->state(), Connection::State::open);

    // A launch meanwhile is turned away and tries again until the idle clients' time is up.
    SingleInstance later("solvandra-display_4", runtime.path());
    ASSERT_FALSE(later.claim());
    auto handedOver = std::async(std::launch::async, [&later] { return later.handOver(); });
    test::runUntil([] { return false; }, 300);
    clock.advance(0.5);
    for (const auto& client : idle)
        EXPECT_EQ(client->end(), Connection::State::closed);
    ASSERT_TRUE(
        test::runUntil([&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(handedOver.get());
    EXPECT_EQ(requests, 1);
}

TEST(SingleInstance, ALineIsReadOnlyUpToItsCap)
{
    QTemporaryDir runtime;
    SingleInstance running("solvandra-display_3", runtime.path());
    ASSERT_TRUE(running.claim());

    // One long line sent at once: the application reads no more of it than the cap, so the rest
    // is still in the socket when it closes the connection (which resets it rather than ends it).
    Connection streaming(running.socketPath());
    ASSERT_TRUE(streaming.connected());
    const QByteArray line(64 * 1024, 'x');
    ASSERT_GT(streaming.send(line), 4 * SingleInstance::maxRequestLength);
    EXPECT_EQ(streaming.end(), Connection::State::reset);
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
    ASSERT_TRUE(
        test::runUntil([&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(handedOver.get());
    EXPECT_EQ(requests, 2);
}
