// The Crosshair's edge detection: one distance measurement (a 2560-wide row and a 1600-high
// column) and one bounding box of a 400 x 300 rectangle, on the OpenCL device and with the CPU
// reference. With an X display it also measures whole detections on screen, captures included
// (see bench/README.md).
#include "platform/WindowCapture.h"
#include "services/BoundingBoxDetector.h"
#include "services/DistanceDetector.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

using namespace solvandra;

namespace {

// Something like a user interface: runs of flat colour between thin edges, a little noise.
QImage interfaceStrip(int width, int height, unsigned seed)
{
    // A fixed seed makes each strip identical on every run. The strip is one pixel thick: with a
    // width above 1 the pixels go along row 0, otherwise down column 0, so `length` is the longer
    // side.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> run(4, 120);
    std::uniform_int_distribution<int> shade(180, 250);
    std::uniform_int_distribution<int> noise(0, 2);
    QImage image(width, height, QImage::Format_RGB32);
    const int length = std::max(width, height);
    int left = 0;
    int base = shade(random);
    for (int i = 0; i < length; ++i) {
        // `left` counts the pixels still owed to the current run and starts at 0, so the first
        // pixel draws a run and a shade. A run of 4 sets `left` to 4 at i = 0, and the next run
        // starts at i = 4, so one shade covers four pixels.
        if (--left <= 0) {
            left = run(random);
            base = shade(random);
        }
        // The noise takes 0 to 2 off the shade and blue sits 2 above it, so with shades of 180 to
        // 250 every channel stays within 178 to 252.
        const int v = base - noise(random);
        image.setPixel(width > 1 ? i : 0, width > 1 ? 0 : i, qRgb(v, v, v + 2));
    }
    return image;
}

// A light 400 x 300 field with a 150 x 100 blue panel at (120, 90) and a white bar inside it.
QImage iconScene()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(236, 238, 240));
    QPainter painter(&image);
    painter.fillRect(120, 90, 150, 100, QColor(60, 90, 200));
    painter.fillRect(140, 110, 110, 20, Qt::white);
    return image;
}

// Function-local statics build each strip once, so the OpenCL and CPU detectors measure the same
// pixels.
const QImage& row()
{
    static const QImage image = interfaceStrip(2560, 1, 1);
    return image;
}
const QImage& column()
{
    static const QImage image = interfaceStrip(1, 1600, 2);
    return image;
}

void distance(benchmark::State& state, const DistanceDetector& detector)
{
    for (auto _ : state) {
        // 1280 and 800 are the midpoints of the 2560-wide row and the 1600-high column.
        auto found = detector.distances(row(), 1280, column(), 800, 6);
        // An empty result ends the run with an error, so a detector that finds nothing is never
        // reported as fast.
        if (!found) {
            state.SkipWithError("no measurement");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
}

void boundingBox(benchmark::State& state, const BoundingBoxDetector& detector)
{
    // The scene is drawn once outside the loop, so only the inset search is timed.
    const QImage scene = iconScene();
    for (auto _ : state) {
        auto insets = detector.insets(scene, 6);
        if (!insets) {
            state.SkipWithError("no insets");
            break;
        }
        benchmark::DoNotOptimize(insets);
    }
}

// A whole detection below a full-screen overlay, over a window of interface-like detail.
class DetailWindow : public QWidget {
public:
    explicit DetailWindow(QRect geometry)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setGeometry(geometry);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(236, 238, 240));
        // Grey bands 60 wide, one every 97 pixels, leave 40 pixels top and bottom; the blue 400 x
        // 300 block sits in the centre.
        for (int x = 0; x < width(); x += 97)
            painter.fillRect(x, 40, 60, height() - 80, QColor(200, 205, 210));
        painter.fillRect(width() / 2 - 200, height() / 2 - 150, 400, 300, QColor(60, 90, 200));
    }
};

struct Screen {
    std::unique_ptr<DetailWindow> below;
    std::unique_ptr<QWidget> overlay;
    Rect frame;
    Point centre;

    // The detail window is shown first and the overlay stays on top over the same area. The 50
    // rounds of event processing give both windows time to be mapped and painted before anything
    // is captured.
    Screen()
    {
        const QRect geometry = QGuiApplication::primaryScreen()->geometry();
        below = std::make_unique<DetailWindow>(geometry);
        overlay = std::make_unique<QWidget>();
        overlay->setWindowFlags(Qt::FramelessWindowHint | Qt::Window | Qt::WindowStaysOnTopHint);
        overlay->setGeometry(geometry);
        overlay->show();
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        frame = Rect(0, 0, geometry.width(), geometry.height());
        // The point is 10 pixels right of and below the middle, still inside the blue block: on
        // 1920 x 1080 it is (970, 550), within 760 to 1160 by 390 to 690.
        centre = {geometry.width() / 2.0 + 10, geometry.height() / 2.0 + 10};
    }
    // The detectors receive the overlay's native window id narrowed to 32 bits.
    std::uint32_t overlayId() const { return static_cast<std::uint32_t>(overlay->winId()); }
};

// The on-screen benchmarks take no arguments and reach the windows through this pointer. It is set
// only when a Screen is built and is cleared after the run.
Screen* screen = nullptr;

void detectOnScreen(benchmark::State& state)
{
    for (auto _ : state) {
        auto info = DistanceDetector::shared().detect(screen->overlayId(), screen->frame, 6, screen->centre);
        if (!info) {
            state.SkipWithError("no measurement");
            break;
        }
        benchmark::DoNotOptimize(info);
    }
}

void boundingBoxOnScreen(benchmark::State& state)
{
    // The dragged box starts 20 pixels left of and above the blue block and has the same 400 x 300
    // size, so it covers most of the block.
    const Rect dragged(screen->frame.width() / 2 - 220, screen->frame.height() / 2 - 160, 400, 300);
    for (auto _ : state) {
        auto info = BoundingBoxDetector::shared().detectBoundingBox(screen->overlayId(), screen->frame, dragged, 6);
        if (!info) {
            state.SkipWithError("no box");
            break;
        }
        benchmark::DoNotOptimize(info);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The first OpenCL device of any kind (PoCL's CPU device here): the application itself takes a
    // GPU only, and the on-screen rows measure what it takes (the CPU reference without a GPU).
    static const std::unique_ptr<GpuContext> anyDevice = GpuContext::create();
    // A null context gives the CPU reference. Readiness is checked on the distance detector alone,
    // and that check gates both OpenCL registrations.
    const DistanceDetector gpuDistances(anyDevice.get());
    const DistanceDetector cpuDistances(nullptr);
    const BoundingBoxDetector gpuBoxes(anyDevice.get());
    const BoundingBoxDetector cpuBoxes(nullptr);
    if (gpuDistances.isReady()) {
        benchmark::RegisterBenchmark("distance/OpenCL", distance, std::cref(gpuDistances))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("boundingBox/OpenCL", boundingBox, std::cref(gpuBoxes))
            ->Unit(benchmark::kMicrosecond);
    } else {
        std::puts("CrosshairDetectionBench: no OpenCL device; only the CPU reference is measured.");
    }
    benchmark::RegisterBenchmark("distance/CpuReference", distance, std::cref(cpuDistances))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("boundingBox/CpuReference", boundingBox, std::cref(cpuBoxes))
        ->Unit(benchmark::kMicrosecond);

    // These are declared at main's scope so the application and the windows outlive
    // RunSpecifiedBenchmarks.
    std::unique_ptr<QApplication> app;
    std::unique_ptr<Screen> desk;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        // The platform is set before the QApplication is constructed, because Qt chooses it then.
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QApplication>(argc, argv);
        // Without window capture, no on-screen benchmark is registered and `screen` stays null.
        if (WindowCapture::shared().isAvailable()) {
            desk = std::make_unique<Screen>();
            screen = desk.get();
            benchmark::RegisterBenchmark("detectOnScreen", detectOnScreen)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("boundingBoxOnScreen", boundingBoxOnScreen)->Unit(benchmark::kMicrosecond);
        }
    } else {
        std::puts("CrosshairDetectionBench: no X display; detections with captures are not measured.");
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The global is cleared before `desk` destroys the Screen it points to.
    screen = nullptr;
    return 0;
}
