// One Lens frame as the running Lens makes it, and what a Lens costs at 15 frames a second, on a
// real X server with a compositing manager (see bench/README.md). Without a display there is
// nothing to measure and the program says so.
#include "X11Desk.h"

#include "tools/lens/ImageView.h"
#include "base/UserDefaults.h"
#include "tools/lens/LensTool.h"
#include "tools/lens/LensView.h"
#include "tools/lens/LensWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace solvandra;

namespace {

// Ten overlapping windows and a Lens over them, its centre on the middle of the screen.
struct Desk {
    std::vector<std::unique_ptr<bench::StripedWindow>> windows = bench::overlappingWindows();
    std::unique_ptr<LensTool> lens;

    Desk()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        LensStore::Keys::zoom().write(4);
        LensStore::Keys::size().write(Size{400, 300});
        LensStore::Keys::visionType().write(VisionSimulationType::protanopia);
        LensStore::Keys::colorSpace().write(ColorSpaceType::srgb);
        lens = std::make_unique<LensTool>(QUuid::createUuid());
        lens->open();
        LensStore& store = *lens->store;
        store.trackMouse = false;
        store.setLocation({screen.width() / 2.0, screen.height() / 2.0});
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
    }
    ~Desk() { lens->close(); }
};

Desk* desk = nullptr;

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Capture below the lens window (400 x 300 points at zoom 4), the centre colour in sRGB with
// the vision simulation, and the lens view (the filtered image, grid and outline) drawn.
void lensFrame(benchmark::State& state)
{
    LensStore& store = *desk->lens->store;
    LensView* view = desk->lens->mainWindow()->lensView();
    QImage target(view->size() * view->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(view->devicePixelRatio());
    // The timer and the mouse would capture as well: only this loop captures now.
    store.timerSubscription.cancel();
    store.mouseSubscription.cancel();
    for (auto _ : state) {
        store.capture();
        view->refresh();
        view->render(&target);
        if (!store.image()->has_value()) {
            state.SkipWithError("no image");
            break;
        }
    }
    store.startCaptureTimer();
}
BENCHMARK(lensFrame)->Unit(benchmark::kMicrosecond);

// The Lens as it runs: its own timer, 15 captures and redraws a second, the screen updated. The
// counters give the frames drawn and this process's CPU time as a share of one core.
void lensAt15fps(benchmark::State& state)
{
    LensStore& store = *desk->lens->store;
    for (auto _ : state) {
        int frames = 0;
        auto counting = store.image().publisher().sink([&](const std::optional<MagnifiedImage>&) { ++frames; });
        frames = 0;
        QElapsedTimer wall;
        wall.start();
        const double cpuStart = processSeconds();
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = processSeconds() - cpuStart;
        const double seconds = wall.elapsed() / 1000.0;
        state.counters["framesPerSecond"] = frames / seconds;
        state.counters["cpuPercentOfOneCore"] = 100 * cpu / seconds;
    }
}
BENCHMARK(lensAt15fps)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!bench::useX11Display("LensFrameBench"))
        return 0;
    QApplication app(argc, argv);
    if (!bench::canCapture("LensFrameBench"))
        return 0;
    // A settings file of its own: the benchmark never touches the user's Lens.
    QTemporaryDir settings;
    UserDefaults::standard().usePath(settings.path() + "/settings.conf");
    Desk windows;
    desk = &windows;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    desk = nullptr;
    return 0;
}
