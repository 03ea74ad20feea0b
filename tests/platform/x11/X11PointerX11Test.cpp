// The X11 pointer source on the test's X server: which monitor sees a motion, and motion
// without raw events.
#include "platform/x11/X11Focus.h"
#include "platform/x11/X11Pointer.h"

#include "platform/ScreenCoordinates.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

Point screenPoint(int x, int y) { return ScreenCoordinates::current().fromQt(QPointF(x, y)); }

// Every place the source's global monitor tells, in order, while it lives.
struct GlobalPlaces {
    explicit GlobalPlaces(PointerSource& source)
        : source(source), token(source.addGlobalMonitor([this] { places.push_back(this->source.mouseLocation()); }))
    {
    }
    ~GlobalPlaces() { source.removeMonitor(token); }
    GlobalPlaces(const GlobalPlaces&) = delete;
    GlobalPlaces& operator=(const GlobalPlaces&) = delete;
    bool lastIs(QPoint place) const { return !places.empty() && places.back() == screenPoint(place.x(), place.y()); }

    PointerSource& source;
    std::vector<Point> places;
    PointerSource::Token token;
};

// Moves the pointer as a program does: no motion of the device, no raw event.
void warp(test::XTestInput& pointer, QPoint place)
{
    xcb_warp_pointer(pointer.connection(), XCB_WINDOW_NONE, pointer.root(), 0, 0, 0, 0, int16_t(place.x()),
                     int16_t(place.y()));
    pointer.sync();
}

} // namespace

// A window manager may wrap a client in more than one frame; motion over our window there is the
// local monitor's alone, or a subscriber gets each location twice.
TEST(X11PointerX11, MotionOverOurWindowInsideTwoFramesIsLocalOnly)
{
    if (x11::windowManagerRuns())
        GTEST_SKIP() << "the test plays the window manager itself";
    auto source = makeX11PointerSource();
    ASSERT_TRUE(source);
    test::XTestInput pointer;
    pointer.moveTo({5, 5});

    auto ours = std::make_unique<QWidget>();
    ours->setGeometry(300, 300, 200, 200);
    ours->show();
    ASSERT_TRUE(test::exposed(*ours, 5000));

    xcb_connection_t* c = pointer.connection();
    const xcb_window_t outer = xcb_generate_id(c);
    const xcb_window_t inner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, outer, pointer.root(), 290, 290, 220, 220, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, inner, outer, 5, 5, 210, 210, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, inner);
    xcb_map_window(c, outer);
    xcb_reparent_window(c, static_cast<xcb_window_t>(ours->winId()), inner, 5, 5);
    pointer.sync();
    std::vector<Point> global; // where the pointer was at each global motion
    int local = 0;
    const auto globalToken = source->addGlobalMonitor([&] { global.push_back(source->mouseLocation()); });
    const auto localToken = source->addLocalMonitor([&] { ++local; });
    pointer.moveTo({60, 60});
    ASSERT_TRUE(test::runUntil([&] { return !global.empty(); }));
    global.clear();

    pointer.moveTo({380, 330});
    EXPECT_TRUE(test::runUntil([&] { return local >= 1; })) << "our window saw no motion";
    // Over the desktop: the global monitor's turn, after every earlier motion has been handled.
    pointer.moveTo({50, 50});
    EXPECT_TRUE(test::runUntil([&] { return !global.empty() && global.back() == screenPoint(50, 50); }));
    EXPECT_EQ(local, 1);
    EXPECT_EQ(global.size(), 1u) << "motion over our own window reached the global monitor too";

    source->removeMonitor(globalToken);
    source->removeMonitor(localToken);
    // The window manager goes: our window back on the root, then the frames away.
    xcb_reparent_window(c, static_cast<xcb_window_t>(ours->winId()), pointer.root(), 300, 300);
    xcb_destroy_window(c, outer);
    pointer.sync();
    ours.reset();
}

TEST(X11PointerX11, WithoutRawMotionThePointerIsPolledAndThatIsSaidOnce)
{
    auto source = makeX11PointerSource(PointerMotion::polling);
    ASSERT_TRUE(source);
    test::XTestInput pointer;
    pointer.moveTo({10, 10});

    int moves = 0;
    ::testing::internal::CaptureStderr();
    source->removeMonitor(source->addGlobalMonitor([] {}));
    const auto token = source->addGlobalMonitor([&] { ++moves; });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("XInput 2.1"), std::string::npos) << said;
    EXPECT_EQ(said.find("XInput 2.1"), said.rfind("XInput 2.1")) << "said more than once: " << said;

    pointer.moveTo({100, 120});
    ASSERT_TRUE(test::runUntil([&] { return moves == 1; }));
    EXPECT_EQ(source->mouseLocation(), screenPoint(100, 120));
    pointer.moveTo({130, 140});
    EXPECT_TRUE(test::runUntil([&] { return moves == 2; }));

    source->removeMonitor(token);
    // A monitor added afterwards is the sentinel: once it has seen the last move, the removed one
    // would have seen both.
    int seenAfter = 0;
    const auto sentinel = source->addGlobalMonitor([&] { ++seenAfter; });
    pointer.moveTo({160, 170});
    pointer.moveTo({10, 10});
    ASSERT_TRUE(test::runUntil([&] { return seenAfter > 0 && source->mouseLocation() == screenPoint(10, 10); }));
    EXPECT_EQ(moves, 2);
    source->removeMonitor(sentinel);
}

// Programs that move the pointer themselves (a remote desktop, a test driver, an application that
// centres it) warp it: the server reports no raw motion for that, and the tools follow it all the
// same, once per place.
TEST(X11PointerX11, APointerWarpedByAnotherProgramIsFollowedToo)
{
    auto source = makeX11PointerSource();
    ASSERT_TRUE(source);
    test::XTestInput pointer;
    pointer.moveTo({10, 10});
    GlobalPlaces global(*source);

    for (const QPoint place : {QPoint(200, 150), QPoint(420, 380), QPoint(60, 500)}) {
        warp(pointer, place);
        EXPECT_TRUE(test::runUntil([&] { return global.lastIs(place); })) << place.x() << "," << place.y();
    }
    // A device's motion after the warps: its raw event and the next look see the same place once.
    // A second motion is the sentinel: a repeat of the first would come before it.
    pointer.moveTo({300, 300});
    ASSERT_TRUE(test::runUntil([&] { return global.lastIs({300, 300}); }));
    pointer.moveTo({320, 310});
    ASSERT_TRUE(test::runUntil([&] { return global.lastIs({320, 310}); }));
    EXPECT_EQ(global.places,
              (std::vector<Point>{screenPoint(200, 150), screenPoint(420, 380), screenPoint(60, 500),
                                  screenPoint(300, 300), screenPoint(320, 310)}));
}

// Once the pointer has stood still the looks for warps grow further apart (each wakes the process
// and the server), but they go on: a warp after a still while is followed too, and the next one
// quickly again.
TEST(X11PointerX11, APointerWarpedAfterAStillWhileIsFollowedToo)
{
    auto source = makeX11PointerSource();
    ASSERT_TRUE(source);
    test::XTestInput pointer;
    pointer.moveTo({10, 10});
    GlobalPlaces global(*source);
    test::runUntil([] { return false; }, 4000); // the pointer stands still meanwhile

    for (const QPoint place : {QPoint(250, 260), QPoint(90, 410)}) {
        warp(pointer, place);
        EXPECT_TRUE(test::runUntil([&] { return global.lastIs(place); }, 20000)) << place.x() << "," << place.y();
    }
}
