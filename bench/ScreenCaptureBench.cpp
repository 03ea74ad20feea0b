// Lens-sized captures below a window on a real X server, beside a shared-memory grab of the root
// window over the same rectangle (what ffmpeg's x11grab does: the cost of reading those pixels
// at all). Run under an X server with a compositing manager (see bench/README.md); without a
// display there is nothing to measure and the program says so. The run ends with the ratios.
#include "X11Desk.h"

#include "services/ScreenService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/socket.h>
#include <sys/shm.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace solvandra;

namespace {

// Ten overlapping windows across the screen and the lens window on top of them.
struct Desk {
    std::vector<std::unique_ptr<bench::StripedWindow>> windows = bench::overlappingWindows();
    std::unique_ptr<bench::StripedWindow> lens;
    Point centre;

    Desk()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint middle = screen.center();
        lens = std::make_unique<bench::StripedWindow>(QRect(middle - QPoint(210, 160), QSize(420, 320)), Qt::gray);
        // Until every window has painted and the compositing manager has shown them all.
        const auto settled = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < settled)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        centre = {double(middle.x()), double(screen.height() - middle.y())};
    }
    std::uint32_t lensId() const { return static_cast<std::uint32_t>(lens->winId()); }
};

Desk* desk = nullptr;

CaptureConfig request(double width, double height, std::int64_t zoom)
{
    CaptureConfig config;
    config.center = desk->centre;
    config.size = {width, height};
    config.zoom = zoom;
    config.windowId = desk->lensId();
    config.imageOptions = WindowImageOption::shouldBeOpaque | WindowImageOption::nominalResolution;
    return config;
}

// A grab of the root window through a System V segment, as ffmpeg's x11grab makes it: one
// connection, one segment, one request per frame.
class RootGrab {
public:
    RootGrab() : c_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        id_ = shmget(IPC_PRIVATE, 32 << 20, IPC_CREAT | 0600);
        address_ = shmat(id_, nullptr, 0);
        seg_ = xcb_generate_id(c_);
        std::free(xcb_request_check(c_, xcb_shm_attach_checked(c_, seg_, static_cast<uint32_t>(id_), 0)));
        shmctl(id_, IPC_RMID, nullptr);
    }
    ~RootGrab()
    {
        xcb_shm_detach(c_, seg_);
        xcb_disconnect(c_);
        shmdt(address_);
    }
    bool grab(const Rect& rect)
    {
        auto* reply = xcb_shm_get_image_reply(c_,
                                              xcb_shm_get_image(c_, root_, int16_t(rect.minX()), int16_t(rect.minY()),
                                                                uint16_t(rect.width()), uint16_t(rect.height()), ~0u,
                                                                XCB_IMAGE_FORMAT_Z_PIXMAP, seg_, 0),
                                              nullptr);
        const bool ok = reply != nullptr;
        std::free(reply);
        return ok;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    int id_;
    void* address_;
    xcb_shm_seg_t seg_;
};

// More top-level windows, mapped: 16 x 16 each, in rows along the top of the screen (none of them
// in the captured area), or spread over `inside` (root pixels) and stacked just below `below`, so
// the capture below that window has to draw them.
class ExtraWindows {
public:
    explicit ExtraWindows(int count, std::optional<Rect> inside = std::nullopt, xcb_window_t below = 0)
        : c_(xcb_connect(nullptr, nullptr)), count_(count)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        for (int i = 0; i < count; ++i) {
            const xcb_window_t window = xcb_generate_id(c_);
            const uint32_t values[] = {0x336699u + uint32_t(i), 1};
            int x = (i % 25) * 20, y = 4 + (i / 25) * 20;
            if (inside) {
                // A grid over the area, the windows overlapping one another where it is small.
                const int across = 10, down = (count + across - 1) / across;
                const int row = i / across;
                x = int(inside->minX()) + int((inside->width() - 16) * (i % across) / std::max(1, across - 1));
                y = int(inside->minY()) + int((inside->height() - 16) * row / std::max(1, down - 1));
            }
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(x), int16_t(y), 16, 16, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
            if (below) {
                const uint32_t stacking[] = {below, XCB_STACK_MODE_BELOW};
                xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, stacking);
            }
            xcb_map_window(c_, window);
            windows_.push_back(window);
        }
        settle();
    }
    ~ExtraWindows()
    {
        for (xcb_window_t window : windows_)
            xcb_destroy_window(c_, window);
        settle();
        xcb_disconnect(c_);
    }

    // Until the server has handled it all and the compositing manager has repainted, so that
    // what follows measures the capture only.
    void settle()
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        std::this_thread::sleep_for(std::chrono::milliseconds(count_ ? 100 : 0));
    }

private:
    xcb_connection_t* c_;
    int count_;
    std::vector<xcb_window_t> windows_;
};

// Time spent: wall clock, this thread's CPU, and the X server's CPU (from the scheduler's
// account of the process at the other end of a connection's socket).
struct Spent {
    double wall = 0, cpu = 0, server = 0; // nanoseconds
    Spent& operator+=(const Spent& o)
    {
        wall += o.wall;
        cpu += o.cpu;
        server += o.server;
        return *this;
    }
};

class Meter {
public:
    Meter()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        ucred peer{};
        socklen_t length = sizeof peer;
        if (getsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
            schedstat_ = "/proc/" + std::to_string(peer.pid) + "/schedstat";
        xcb_disconnect(c);
    }
    // Runs the work `count` times and says what it cost.
    template <class Work> Spent measure(int count, Work work) const
    {
        const Spent before = now();
        for (int i = 0; i < count; ++i)
            work();
        const Spent after = now();
        return {after.wall - before.wall, after.cpu - before.cpu, after.server - before.server};
    }

private:
    Spent now() const
    {
        Spent spent;
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        spent.wall = double(t.tv_sec) * 1e9 + double(t.tv_nsec);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        spent.cpu = double(t.tv_sec) * 1e9 + double(t.tv_nsec);
        if (std::FILE* file = std::fopen(schedstat_.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(file, "%llu", &ns) == 1)
                spent.server = double(ns);
            std::fclose(file);
        }
        return spent;
    }
    std::string schedstat_;
};

// The median of per-round ratios: one busy moment of a shared machine moves it little.
double medianRatio(const std::vector<Spent>& over, const std::vector<Spent>& under, double Spent::*what,
                   double Spent::*andWhat = nullptr)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < over.size() && i < under.size(); ++i) {
        const double a = over[i].*what + (andWhat ? over[i].*andWhat : 0);
        const double b = under[i].*what + (andWhat ? under[i].*andWhat : 0);
        if (b > 0)
            ratios.push_back(a / b);
    }
    if (ratios.empty())
        return 0;
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}

void report(benchmark::State& state, const char* name, const Spent& spent, int count)
{
    state.counters[std::string(name) + "_us"] = spent.wall / count / 1000;
    state.counters[std::string(name) + "_cpu_us"] = spent.cpu / count / 1000;
    state.counters[std::string(name) + "_xserver_us"] = spent.server / count / 1000;
}

void lensCapture(benchmark::State& state)
{
    const auto config = request(400, 300, state.range(0));
    for (auto _ : state) {
        auto image = ScreenService::shared().captureImage(config);
        if (!image) {
            state.SkipWithError("no image");
            break;
        }
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(lensCapture)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same rectangle from the root window through shared memory (what the screen shows, windows
// above included): the floor that any capture is measured against.
void rootShmGrab(benchmark::State& state)
{
    const auto rect = ScreenService::shared().captureRect(request(400, 300, state.range(0)));
    RootGrab root;
    for (auto _ : state) {
        if (!root.grab(*rect)) {
            state.SkipWithError("no image");
            break;
        }
    }
}
BENCHMARK(rootShmGrab)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void pixelColour(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ScreenService::shared().pixelColor(desk->centre, desk->lensId(), ColorSpaceType::srgb));
}
BENCHMARK(pixelColour)->Unit(benchmark::kMicrosecond);

// One Lens frame against the shared-memory grab of the same 101 x 75 pixels of the root, in
// alternating blocks so that the load of a shared machine falls on both alike.
void lensFrameAgainstRootGrab(benchmark::State& state)
{
    const ExtraWindows extra(int(state.range(0)));
    const auto config = request(400, 300, 4);
    const auto rect = ScreenService::shared().captureRect(config);
    RootGrab root;
    const Meter meter;
    ScreenService::shared().captureImageAndColor(config, ColorSpaceType::srgb); // takes the new windows in
    constexpr int rounds = 40, block = 50;
    Spent frames, grabs;
    std::vector<Spent> frameRounds, grabRounds;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            frameRounds.push_back(meter.measure(block, [&] {
                benchmark::DoNotOptimize(ScreenService::shared().captureImageAndColor(config, ColorSpaceType::srgb));
            }));
            grabRounds.push_back(meter.measure(block, [&] { root.grab(*rect); }));
            frames += frameRounds.back();
            grabs += grabRounds.back();
        }
    }
    const int count = int(state.iterations()) * rounds * block;
    report(state, "frame", frames, count);
    report(state, "rootgrab", grabs, count);
    state.counters["ratio"] = medianRatio(frameRounds, grabRounds, &Spent::wall);
    state.counters["cpu_ratio"] = medianRatio(frameRounds, grabRounds, &Spent::cpu, &Spent::server);
}
BENCHMARK(lensFrameAgainstRootGrab)->Arg(0)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// Lens frames with 100 more top-level windows against frames without them, in alternating
// blocks: 0, none in the captured area; 1, all inside it; 2, inside it while the area moves.
void moreWindows(benchmark::State& state)
{
    const auto config = request(400, 300, 4);
    const bool inside = state.range(0) != 0;
    const auto rect = ScreenService::shared().captureRect(config);
    if (!rect) {
        state.SkipWithError("no capture rectangle");
        return;
    }
    // The lens window as the X server knows it (Qt's own id is that window).
    const xcb_window_t lens = desk->lensId();
    const Meter meter;
    RootGrab root;
    constexpr int rounds = 30, block = 100;
    Spent without, with, grabs;
    std::vector<Spent> withoutRounds, withRounds, grabRounds;
    // Moving: the centre walks right a pixel a frame and back every 16, as a Lens following the pointer.
    const bool moving = state.range(0) == 2;
    int step = 0;
    const auto frame = [&] {
        CaptureConfig at = config;
        if (moving)
            at.center.x += double(step++ % 16);
        benchmark::DoNotOptimize(ScreenService::shared().captureImageAndColor(at, ColorSpaceType::srgb));
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            withoutRounds.push_back(meter.measure(block, frame));
            {
                const ExtraWindows extra(100, inside ? rect : std::nullopt, inside ? lens : 0);
                frame(); // takes them in
                withRounds.push_back(meter.measure(block, frame));
                // The yardstick: the same pixels as the screen shows them, windows included.
                grabRounds.push_back(meter.measure(block, [&] { root.grab(*rect); }));
                grabs += grabRounds.back();
            }
            frame(); // takes their going in
            without += withoutRounds.back();
            with += withRounds.back();
        }
    }
    const int count = int(state.iterations()) * rounds * block;
    report(state, "without", without, count);
    report(state, "with100", with, count);
    report(state, "rootgrab", grabs, count);
    state.counters["ratio"] = medianRatio(withRounds, withoutRounds, &Spent::wall);
    state.counters["cpu_ratio"] = medianRatio(withRounds, withoutRounds, &Spent::cpu, &Spent::server);
    state.counters["grab_ratio"] = medianRatio(withRounds, grabRounds, &Spent::wall);
}
BENCHMARK(moreWindows)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 200 x 200 view at zoom 8, drawn magnified as the Lens view draws it.
void zoom8CaptureAndDraw(benchmark::State& state)
{
    const auto config = request(200, 200, 8);
    QImage target(200, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto image = ScreenService::shared().captureImage(config);
        QPainter painter(&target);
        if (image)
            image->draw(painter);
    }
}
BENCHMARK(zoom8CaptureAndDraw)->Unit(benchmark::kMicrosecond);

// The console report, keeping each benchmark's wall time (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.aggregate_name == "median" || (run.aggregate_name.empty() && !medians_.count(name)))
                times_[name] = run.GetAdjustedRealTime();
            if (run.aggregate_name == "median")
                medians_[name] = true;
        }
    }
    void ratio(const char* what, const std::string& over, const std::string& under) const
    {
        const auto a = times_.find(over);
        const auto b = times_.find(under);
        if (a != times_.end() && b != times_.end() && b->second > 0)
            std::printf("%-58s %6.2f  (%s %.1f us / %s %.1f us)\n", what, a->second / b->second, over.c_str(),
                        a->second, under.c_str(), b->second);
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench::useX11Display("ScreenCaptureBench"))
        return 0;
    QApplication app(argc, argv);
    if (!bench::canCapture("ScreenCaptureBench"))
        return 0;
    Desk windows;
    desk = &windows;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::puts("");
    reporter.ratio("capture zoom 1 / root grab (400 x 300):", "lensCapture/1", "rootShmGrab/1");
    reporter.ratio("capture zoom 4 / root grab (101 x 75):", "lensCapture/4", "rootShmGrab/4");
    reporter.ratio("capture zoom 16 / root grab (25 x 19):", "lensCapture/16", "rootShmGrab/16");
    desk = nullptr;
    return 0;
}
