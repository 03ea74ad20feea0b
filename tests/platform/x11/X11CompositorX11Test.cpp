// The compositor against real X servers: what a read shows after windows change, what it costs
// in round trips, and where its shared memory comes from.
#include "platform/x11/X11Compositor.h"

#include "platform/WindowCapture.h"
#include "support/PlainWindows.h"
#include "support/PrivateXServer.h"
#include "support/RunLoop.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace solvandra;
using x11::PixelRect;
using x11::ShmTransport;
using x11::X11Compositor;

namespace {

constexpr char childFlag[] = "SOLVANDRA_COMPOSITOR_CHILD";

using test::PlainWindows;

constexpr uint32_t red = 0xff0000, green = 0x00ff00, blue = 0x0000ff;

QRect rect(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

// The one colour of a whole image, or nothing when it shows more than one.
std::optional<uint32_t> uniformColour(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return std::nullopt;
        }
    }
    return first & 0xffffffu;
}

std::unique_ptr<X11Compositor> compositorFromEnvironment()
{
    const QByteArray transport = qgetenv("SOLVANDRA_SHM_TRANSPORT");
    return X11Compositor::create(transport == "systemV" ? ShmTransport::systemV : ShmTransport::automatic);
}

} // namespace

// The compositor learns of windows from events only; a read right after a change must show it.
TEST(X11CompositorX11, EveryWindowChangeShowsInTheVeryNextRead)
{
    auto compositor = X11Compositor::create();
    ASSERT_TRUE(compositor);
    PlainWindows client;
    const PixelRect at{600, 420, 40, 40};
    const PixelRect beside{700, 420, 40, 40};
    const auto desktop = uniformColour(compositor->read(at, 0, 0));
    ASSERT_TRUE(desktop) << "something else is on the test screen";
    ASSERT_EQ(uniformColour(compositor->read(beside, 0, 0)), desktop);

    const xcb_window_t first = client.create(rect(at), red);
    EXPECT_EQ(uniformColour(compositor->read(at, 0, 0)), red) << "created";

    client.configure(first, XCB_CONFIG_WINDOW_X, {uint32_t(beside.x)});
    EXPECT_EQ(uniformColour(compositor->read(at, 0, 0)), desktop) << "moved away";
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), red) << "moved here";

    const xcb_window_t second = client.create(rect(beside), blue);
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), blue) << "created on top";
    client.configure(first, XCB_CONFIG_WINDOW_STACK_MODE, {XCB_STACK_MODE_ABOVE});
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), red) << "raised";
    client.configure(first, XCB_CONFIG_WINDOW_STACK_MODE, {XCB_STACK_MODE_BELOW});
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), blue) << "lowered";
    client.configure(first, XCB_CONFIG_WINDOW_STACK_MODE, {XCB_STACK_MODE_ABOVE});

    client.configure(first, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, {120, 60});
    EXPECT_EQ(uniformColour(compositor->read({beside.x, beside.y, 120, 60}, 0, 0)), red) << "resized";

    client.unmap(first);
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), blue) << "unmapped";
    xcb_map_window(client.get(), first);
    client.sync();
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), red) << "mapped again";

    client.destroy(first);
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), blue) << "destroyed";
    // Below a window: the one under it, never the one above.
    const xcb_window_t top = client.create(rect(beside), green);
    EXPECT_EQ(uniformColour(compositor->read(beside, second, WindowListOption::onScreenBelowWindow)), desktop);
    EXPECT_EQ(uniformColour(compositor->read(beside, top, WindowListOption::onScreenBelowWindow)), blue);
    client.destroy(second);
    client.destroy(top);
    EXPECT_EQ(uniformColour(compositor->read(beside, 0, 0)), desktop);
}

// Windows overlapping each other and the edges of the area, each drawn only where no opaque
// window above hides it: the read equals the windows painted bottom to top.
TEST(X11CompositorX11, OverlappingWindowsComposeAsTheyAreStacked)
{
    auto compositor = X11Compositor::create();
    ASSERT_TRUE(compositor);
    PlainWindows client;
    const PixelRect area{60, 460, 260, 160};
    const auto desktop = uniformColour(compositor->read(area, 0, 0));
    ASSERT_TRUE(desktop) << "something else is on the test screen";
    const std::pair<QRect, uint32_t> windows[] = {
        {{40, 440, 120, 90}, red},       {{100, 480, 150, 60}, green},   {{200, 500, 140, 140}, blue},
        {{130, 470, 40, 130}, 0xffff00}, {{90, 590, 200, 50}, 0x00ffff},
    };
    std::vector<xcb_window_t> made;
    QImage expected(area.width, area.height, QImage::Format_RGB32);
    expected.fill(QColor::fromRgb(*desktop));
    QPainter painter(&expected);
    for (const auto& [frame, colour] : windows) {
        made.push_back(client.create(frame, colour));
        painter.fillRect(frame.translated(-area.x, -area.y), QColor::fromRgb(colour));
    }
    painter.end();
    const QImage read = compositor->read(area, 0, 0);
    ASSERT_EQ(read.size(), expected.size());
    int wrong = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x)
            wrong += (read.pixel(x, y) & 0xffffffu) != (expected.pixel(x, y) & 0xffffffu);
    }
    EXPECT_EQ(wrong, 0);
    for (xcb_window_t window : made)
        client.destroy(window);
}

// A hundred small windows over one another, as many lie below a Lens: those hidden entirely are
// left out, and the rest show exactly where they are not covered.
TEST(X11CompositorX11, ManyOverlappingWindowsComposeAsTheyAreStackedTheHiddenOnesLeftOut)
{
    auto compositor = X11Compositor::create();
    ASSERT_TRUE(compositor);
    PlainWindows client;
    const PixelRect area{200, 150, 101, 75};
    const auto desktop = uniformColour(compositor->read(area, 0, 0));
    ASSERT_TRUE(desktop) << "something else is on the test screen";
    QImage expected(area.width, area.height, QImage::Format_RGB32);
    expected.fill(QColor::fromRgb(*desktop));
    QPainter painter(&expected);
    std::vector<xcb_window_t> made;
    // A grid of small windows, later ones over earlier ones, some reaching past the area's edges;
    // then three large ones over them that hide many entirely.
    std::vector<std::pair<QRect, uint32_t>> windows;
    windows.reserve(103);
    for (int i = 0; i < 100; ++i)
        windows.push_back({QRect(area.x - 6 + (i % 10) * 11, area.y - 4 + (i / 10) * 8, 12, 12),
                           0x102030u * uint32_t(i % 7 + 1) + uint32_t(i)});
    windows.push_back({QRect(area.x + 10, area.y + 10, 30, 30), red});
    windows.push_back({QRect(area.x + 60, area.y + 30, 30, 60), green});
    windows.push_back({QRect(area.x - 10, area.y + 50, 40, 10), blue});
    for (const auto& [frame, colour] : windows) {
        made.push_back(client.create(frame, colour));
        painter.fillRect(frame.translated(-area.x, -area.y), QColor::fromRgb(colour));
    }
    painter.end();
    const QImage read = compositor->read(area, 0, 0);
    ASSERT_EQ(read.size(), expected.size());
    int wrong = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x)
            wrong += (read.pixel(x, y) & 0xffffffu) != (expected.pixel(x, y) & 0xffffffu);
    }
    EXPECT_EQ(wrong, 0);
    for (xcb_window_t window : made)
        xcb_destroy_window(client.get(), window);
    client.sync();
}

// Changes are counted where a read below a window would show them: not the window's own drawing,
// nor that of windows left out, above it or elsewhere.
TEST(X11CompositorX11, OnlyChangesThatAReadBelowTheWindowWouldShowCount)
{
    auto compositor = X11Compositor::create();
    ASSERT_TRUE(compositor);
    compositor->changeStamp(); // the windows' drawing is watched from their start
    PlainWindows client;
    const PixelRect area{400, 300, 60, 40};
    const PixelRect sentinelFrame{800, 500, 30, 30};
    const xcb_window_t below = client.create({380, 280, 100, 80}, red);
    const xcb_window_t ours = client.create({390, 290, 30, 30}, green); // left out, like our own panels
    const xcb_window_t reference = client.create({370, 270, 120, 100}, blue);
    const xcb_window_t above = client.create({420, 300, 30, 30}, green);
    const xcb_window_t elsewhere = client.create({700, 500, 30, 30}, green);
    const xcb_window_t sentinel = client.create(rect(sentinelFrame), green);
    const std::vector<uint32_t> leftOut{ours, reference};
    const auto changed = [&](std::uint64_t stamp) { return compositor->changedSince(stamp, area, reference, leftOut); };
    // The sentinel draws last: once its change has come in, so have those before it.
    uint32_t shade = 0;
    const auto drawSentinel = [&](std::uint64_t stamp) {
        client.fill(sentinel, ++shade);
        return test::runUntil([&] { return compositor->changedSince(stamp, sentinelFrame, 0); });
    };
    ASSERT_FALSE(compositor->read(area, reference, WindowListOption::onScreenBelowWindow).isNull());

    std::uint64_t stamp = compositor->changeStamp();
    ASSERT_TRUE(drawSentinel(stamp));
    EXPECT_FALSE(changed(stamp)) << "nothing drew";
    const std::pair<xcb_window_t, const char*> unseen[] = {{reference, "the window itself"},
                                                           {ours, "a window left out"},
                                                           {above, "a window above it"},
                                                           {elsewhere, "a window elsewhere"}};
    for (const auto& [window, what] : unseen) {
        stamp = compositor->changeStamp();
        client.fill(window, 0x808080);
        ASSERT_TRUE(drawSentinel(stamp));
        EXPECT_FALSE(changed(stamp)) << what << " drew";
    }

    stamp = compositor->changeStamp();
    client.fill(below, 0x808080);
    EXPECT_TRUE(test::runUntil([&] { return changed(stamp); })) << "the window below drew";
    EXPECT_TRUE(compositor->changedSince(stamp, area, 0)) << "everything shows without a reference";
    stamp = compositor->changeStamp();
    ASSERT_TRUE(drawSentinel(stamp));
    EXPECT_FALSE(changed(stamp));
    client.configure(elsewhere, XCB_CONFIG_WINDOW_X, {720});
    EXPECT_TRUE(test::runUntil([&] { return changed(stamp); })) << "a window moved";
    for (xcb_window_t window : {sentinel, elsewhere, above, reference, ours, below})
        client.destroy(window);
}

// Drawing is watched only while asked about: unwatched, the server does not wake us for it, and
// what was stamped before counts as changed; the next stamp watches again.
TEST(X11CompositorX11, UnwatchedDrawingCountsAsChangedAndTheNextStampWatchesAgain)
{
    auto compositor = X11Compositor::create();
    ASSERT_TRUE(compositor);
    PlainWindows client;
    const PixelRect area{400, 300, 60, 40};
    const PixelRect sentinelFrame{800, 500, 30, 30};
    const xcb_window_t below = client.create({380, 280, 100, 80}, red);
    const xcb_window_t sentinel = client.create(rect(sentinelFrame), green);
    ASSERT_FALSE(compositor->read(area, 0, 0).isNull());
    EXPECT_FALSE(compositor->watchesDrawing()) << "a read alone watched the drawing";

    std::uint64_t stamp = compositor->changeStamp();
    EXPECT_TRUE(compositor->watchesDrawing());
    client.fill(below, green);
    ASSERT_TRUE(test::runUntil([&] { return compositor->changedSince(stamp, area, 0); }));
    // The sentinel draws last: once its drawing has come in, so has everything before it.
    stamp = compositor->changeStamp();
    client.fill(sentinel, blue);
    ASSERT_TRUE(test::runUntil([&] { return compositor->changedSince(stamp, sentinelFrame, 0); }));

    stamp = compositor->changeStamp();
    compositor->stopWatchingDrawing();
    EXPECT_FALSE(compositor->watchesDrawing());
    EXPECT_TRUE(compositor->changedSince(stamp, area, 0)) << "unwatched, nothing can be told unchanged";
    // The server tells of no drawing now: drawing alone counts no change. (Counting the changes
    // of a move with and without a drawing was not sound: a window manager adds events of its own.)
    // What the server sent before the watch ended is read first.
    client.sync();
    test::runUntil([&] { return !compositor->processEvents(); }, 300);
    const std::uint64_t before = compositor->changeCount();
    client.fill(below, blue);
    client.sync();
    EXPECT_FALSE(test::runUntil(
        [&] {
            compositor->processEvents();
            return compositor->changeCount() != before;
        },
        300))
        << "unwatched drawing was told";

    stamp = compositor->changeStamp();
    EXPECT_FALSE(compositor->changedSince(stamp, area, 0));
    client.fill(below, red);
    EXPECT_TRUE(test::runUntil([&] { return compositor->changedSince(stamp, area, 0); }))
        << "drawing after the new stamp went untold";
    client.destroy(sentinel);
    client.destroy(below);
}

// While drawing is watched, reads keep the composed picture and compose again only where a window
// drew: each read must still equal the windows below the reference painted bottom to top, whether
// a window drew in part under others, above the reference, while unwatched, or while another
// area or another request was read in between.
TEST(X11CompositorX11, WatchedReadsShowAllDrawingBelowExactly)
{
    auto compositor = X11Compositor::create();
    ASSERT_TRUE(compositor);
    PlainWindows client;
    const PixelRect area{520, 180, 120, 90};
    const PixelRect shifted{560, 200, 120, 90};
    const PixelRect around{480, 140, 240, 180}; // both, with room for the windows' edges
    const auto desktop = uniformColour(compositor->read(around, 0, 0));
    ASSERT_TRUE(desktop) << "something else is on the test screen";
    compositor->changeStamp();

    // Overlapping windows, bottom to top, each with what it shows.
    struct Shown {
        xcb_window_t id;
        QRect frame;
        QImage contents;
    };
    std::vector<Shown> stack;
    const auto make = [&](QRect frame, uint32_t colour) {
        QImage contents(frame.size(), QImage::Format_RGB32);
        contents.fill(QColor::fromRgb(colour));
        stack.push_back({client.create(frame, colour), frame, contents});
        return stack.size() - 1;
    };
    for (int i = 0; i < 24; ++i)
        make(QRect(around.x + 30 + (i % 6) * 30, around.y + 30 + (i / 6) * 30, 44, 40),
             0x203040u * uint32_t(i % 5 + 1) + uint32_t(i));
    const size_t large = make(QRect(area.x + 20, area.y + 10, 60, 50), red);
    const size_t reference = make(rect(around), blue);
    const size_t above = make(QRect(area.x, area.y, 30, 30), green);
    const auto draw = [&](size_t index, uint32_t colour, QRect part = {}) {
        client.fill(stack[index].id, colour, part);
        QPainter(&stack[index].contents)
            .fillRect(part.isEmpty() ? stack[index].contents.rect() : part, QColor::fromRgb(colour));
    };
    const auto wrongPixels = [&](const PixelRect& at, std::vector<uint32_t> leftOut = {}) {
        const QImage read = compositor->read(at, stack[reference].id, WindowListOption::onScreenBelowWindow, leftOut);
        if (read.size() != QSize(at.width, at.height))
            return -1;
        QImage expected(read.size(), QImage::Format_RGB32);
        expected.fill(QColor::fromRgb(*desktop));
        QPainter painter(&expected);
        for (size_t i = 0; i < reference; ++i) {
            if (std::find(leftOut.begin(), leftOut.end(), stack[i].id) == leftOut.end())
                painter.drawImage(stack[i].frame.topLeft() - QPoint(at.x, at.y), stack[i].contents);
        }
        painter.end();
        int wrong = 0;
        for (int y = 0; y < read.height(); ++y) {
            for (int x = 0; x < read.width(); ++x)
                wrong += (read.pixel(x, y) & 0xffffffu) != (expected.pixel(x, y) & 0xffffffu);
        }
        return wrong;
    };

    EXPECT_EQ(wrongPixels(area), 0) << "first read";
    EXPECT_EQ(wrongPixels(area), 0) << "nothing drew";
    draw(3, 0x808000, QRect(10, 5, 30, 30));
    EXPECT_EQ(wrongPixels(area), 0) << "a window drew in part, under those above it";
    draw(8, 0x008080);
    draw(large, 0xff8000, QRect(0, 20, 60, 10));
    EXPECT_EQ(wrongPixels(area), 0) << "two windows drew";
    draw(above, 0xffffff);
    EXPECT_EQ(wrongPixels(area), 0) << "a window above drew";
    EXPECT_EQ(wrongPixels(shifted), 0) << "the area moved";
    draw(9, 0x800080);
    EXPECT_EQ(wrongPixels(area), 0) << "drawn while the area was elsewhere, and moved back";
    draw(4, 0x0080ff, QRect(0, 0, 44, 10));
    EXPECT_EQ(wrongPixels({area.x + 30, area.y - 25, area.width, area.height}), 0) << "drawn, and the area moved";
    EXPECT_EQ(wrongPixels({area.x + 40, area.y - 15, 50, 40}), 0) << "a smaller area inside it";
    EXPECT_EQ(wrongPixels({area.x + 300, area.y, area.width, area.height}), 0) << "an area far from it";
    EXPECT_EQ(wrongPixels(area), 0);
    EXPECT_EQ(wrongPixels(area, {stack[large].id}), 0) << "a window left out";
    draw(14, 0x404040, QRect(0, 0, 20, 40));
    EXPECT_EQ(wrongPixels(area), 0) << "drawn while read with a window left out";

    compositor->stopWatchingDrawing();
    draw(large, 0x00ff80);
    EXPECT_EQ(wrongPixels(area), 0) << "drawn unwatched";
    draw(7, 0x102030);
    compositor->changeStamp();
    EXPECT_EQ(wrongPixels(area), 0) << "drawn unwatched, read once watched again";
    draw(2, 0xc0c0c0, QRect(20, 20, 24, 20));
    EXPECT_EQ(wrongPixels(area), 0) << "drawn once watched again";
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        xcb_destroy_window(client.get(), it->id);
    client.sync();
}

// What a capture asks of the server is the pixels, once, however many windows there are.
TEST(X11CompositorX11, AReadIsOneRoundTripWhateverTheNumberOfWindows)
{
    auto compositor = X11Compositor::create();
    ASSERT_TRUE(compositor);
    PlainWindows client;
    const PixelRect lens{200, 150, 101, 75};
    const xcb_window_t below = client.create({180, 130, 80, 80}, red);
    const xcb_window_t ours = client.create({150, 100, 200, 150}, blue);
    const auto roundTripsOfTenReads = [&] {
        compositor->read(lens, ours, WindowListOption::onScreenBelowWindow); // settles anything new
        const auto before = compositor->roundTrips();
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(compositor->read(lens, ours, WindowListOption::onScreenBelowWindow).isNull());
        return compositor->roundTrips() - before;
    };
    EXPECT_EQ(roundTripsOfTenReads(), 10u);

    std::vector<xcb_window_t> others;
    others.reserve(100);
    for (int i = 0; i < 100; ++i)
        others.push_back(client.create({(i % 20) * 30, 600 + (i / 20) * 30, 25, 25}, green));
    EXPECT_EQ(roundTripsOfTenReads(), 10u) << "with 100 more windows elsewhere";
    EXPECT_EQ(compositor->read({180, 130, 10, 10}, ours, WindowListOption::onScreenBelowWindow).pixel(5, 5) & 0xffffffu,
              red);
    for (xcb_window_t window : others)
        xcb_destroy_window(client.get(), window);
    client.destroy(ours);
    client.destroy(below);
}

// Runs inside the two tests below, in a process of its own; skipped everywhere else.
TEST(X11CompositorX11, ChildReadsAWindowOfKnownColour)
{
    if (!qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP() << "runs only inside the shared-memory tests";
    auto compositor = compositorFromEnvironment();
    ASSERT_TRUE(compositor);
    PlainWindows client;
    client.create({0, 0, 300, 300}, red);
    // Large enough to reach past any header into the pixels of a segment that is not ours.
    const QImage image = compositor->read({0, 0, 300, 300}, 0, 0);
    std::cout << "transport: " << compositor->transport() << std::endl;
    EXPECT_EQ(uniformColour(image), red);
    // Beside the window the desktop is still black: nothing was written into the memory behind
    // the screen.
    for (int x = 300; x < 640; x += 20)
        ASSERT_EQ(client.rootPixel(x, 0) & 0xffffffu, 0u) << "the server's own memory was written at " << x << ",0";
}

TEST(X11CompositorX11, ChildReadsUntilKilled)
{
    if (!qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP() << "runs only inside the shared-memory tests";
    auto compositor = compositorFromEnvironment();
    ASSERT_TRUE(compositor);
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    compositor->read({0, 0, 64, 64}, 0, 0);
    std::cout << "read" << std::endl;
}

// A container sharing the host's X socket: the server lives in another IPC namespace, where a
// System V id names somebody else's segment (here the server's own frame buffer). Reads must
// come back right, and nobody's memory may be written.
TEST(X11CompositorX11, ReadsComeBackRightWhenTheServerIsInAnotherIpcNamespace)
{
    test::PrivateXServer server({{"-screen", "0", "640x480x24", "+extension", "Composite", "-shmem"}, true});
    if (!server.isReady())
        GTEST_SKIP() << server.failure().toStdString();
    // Passing our memory's descriptor works anywhere; a System V id is proved wrong, and the
    // socket serves instead.
    const std::pair<const char*, const char*> cases[] = {{"automatic", "file descriptor"}, {"systemV", "socket"}};
    for (const auto& [transport, used] : cases) {
        SCOPED_TRACE(transport);
        QProcessEnvironment environment;
        environment.insert("SOLVANDRA_SHM_TRANSPORT", transport);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        const auto child =
            server.runChildTest("X11CompositorX11.ChildReadsAWindowOfKnownColour", childFlag, environment, true);
        if (child.output.contains("unshare: "))
            GTEST_SKIP() << "no IPC namespaces here: " << child.output.toStdString();
        EXPECT_TRUE(child.passed) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains(QString("transport: ") + used)) << child.output.toStdString();
    }
}

// A server without MIT-SHM (a remote one, in effect): every read goes through the socket.
TEST(X11CompositorX11, WithoutSharedMemoryReadsGoThroughTheSocket)
{
    test::PrivateXServer server({{"-screen", "0", "640x480x24", "+extension", "Composite", "-extension", "MIT-SHM"}});
    if (!server.isReady())
        GTEST_SKIP() << server.failure().toStdString();
    QProcessEnvironment environment;
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const auto child = server.runChildTest("X11CompositorX11.ChildReadsAWindowOfKnownColour", childFlag, environment);
    EXPECT_TRUE(child.passed) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains("transport: socket")) << child.output.toStdString();
}

// A reader killed while the server attaches its System V segment must not leave the segment
// behind: it is marked for removal before the server is asked to attach it.
TEST(X11CompositorX11, ASystemVSegmentDoesNotOutliveAKilledReader)
{
    test::PrivateXServer server({{"-screen", "0", "640x480x24", "+extension", "Composite"}, false});
    if (!server.isReady())
        GTEST_SKIP() << server.failure().toStdString();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", server.display());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("SOLVANDRA_SHM_TRANSPORT", "systemV");
    environment.insert(childFlag, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=X11CompositorX11.ChildReadsUntilKilled"});
    ASSERT_TRUE(test::runUntil([&] { return child.waitForReadyRead(50) && child.readAll().contains("ready"); }, 10000));

    // With the server held, the reader waits in the middle of attaching its segment.
    PlainWindows holder(server.display());
    xcb_grab_server(holder.get());
    holder.sync();
    child.write("go\n");
    child.waitForBytesWritten(1000);

    // /proc/sysvipc/shm: key shmid perms size cpid ...; perms carry 01000 once marked for removal.
    const auto segmentOf = [](qint64 pid) -> std::optional<std::pair<long, bool>> {
        QFile table("/proc/sysvipc/shm");
        if (!table.open(QIODevice::ReadOnly))
            return std::nullopt;
        table.readLine();
        while (!table.atEnd()) {
            const QStringList fields = QString::fromLatin1(table.readLine()).simplified().split(' ');
            if (fields.size() > 4 && fields[4].toLongLong() == pid)
                return std::pair<long, bool>{fields[1].toLong(), (fields[2].toLong(nullptr, 8) & 01000) != 0};
        }
        return std::nullopt;
    };
    std::optional<std::pair<long, bool>> segment;
    const bool appeared = test::runUntil([&] { return (segment = segmentOf(child.processId())).has_value(); }, 10000);
    const bool marked = appeared
        && test::runUntil(
                            [&] {
                                segment = segmentOf(child.processId());
                                return segment && segment->second;
                            },
                            2000);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(5000);
    xcb_ungrab_server(holder.get());
    holder.sync();
    ASSERT_TRUE(appeared) << "the reader made no System V segment";
    EXPECT_TRUE(marked) << "the segment was not marked for removal while the server attached it";
    const auto stillThere = [id = segment->first] {
        QFile table("/proc/sysvipc/shm");
        return table.open(QIODevice::ReadOnly)
            && QString::fromLatin1(table.readAll())
                   .split('\n')
                   .filter(QRegularExpression("^\\s*\\d+\\s+" + QString::number(id) + "\\s"))
                   .size()
            > 0;
    };
    EXPECT_TRUE(test::runUntil([&] { return !stillThere(); }, 5000))
        << "segment " << segment->first << " was left behind";
}
