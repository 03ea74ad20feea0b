// Lens-sized captures below a window on a real X server, beside a plain grab of the root window
// of the same rectangle. Run under an X server with a compositing manager (see bench/README.md);
// without a display there is nothing to measure and the program says so.
#include "platform/WindowCapture.h"
#include "services/ScreenService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace solvandra;

namespace {

class SolidWindow : public QWidget {
public:
    SolidWindow(QRect geometry, QColor colour) : colour_(colour)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setGeometry(geometry);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour_);
        painter.setPen(Qt::black);
        for (int x = 0; x < width(); x += 7) // some detail, so the pixmaps are not flat
            painter.drawLine(x, 0, width() - x, height());
    }

private:
    QColor colour_;
};

// Ten overlapping windows across the screen and the lens window on top of them.
struct Desk {
    std::vector<std::unique_ptr<SolidWindow>> windows;
    std::unique_ptr<SolidWindow> lens;
    Point centre;

    Desk()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        for (int i = 0; i < 10; ++i) {
            const QRect frame(screen.width() * i / 14, screen.height() * (i % 4) / 8, screen.width() / 3, screen.height() / 2);
            windows.push_back(std::make_unique<SolidWindow>(frame, QColor::fromHsv(i * 36, 160, 220)));
        }
        const QPoint middle = screen.center();
        lens = std::make_unique<SolidWindow>(QRect(middle - QPoint(210, 160), QSize(420, 320)), Qt::gray);
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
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

// The same rectangle straight from the root window (what the screen shows, windows above
// included): the floor that any capture is measured against.
void rootGrab(benchmark::State& state)
{
    const auto rect = ScreenService::shared().captureRect(request(400, 300, state.range(0)));
    QScreen* screen = QGuiApplication::primaryScreen();
    for (auto _ : state) {
        QPixmap pixmap = screen->grabWindow(0, int(rect->minX()), int(rect->minY()), int(rect->width()), int(rect->height()));
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(rootGrab)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void pixelColour(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScreenService::shared().pixelColor(desk->centre, desk->lensId(), ColorSpaceType::srgb));
}
BENCHMARK(pixelColour)->Unit(benchmark::kMicrosecond);

// One Lens frame: the magnified capture at zoom 4 and the centre colour.
void lensFrame(benchmark::State& state)
{
    const auto config = request(400, 300, 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScreenService::shared().captureImage(config));
        benchmark::DoNotOptimize(ScreenService::shared().pixelColor(desk->centre, desk->lensId(), ColorSpaceType::srgb));
    }
}
BENCHMARK(lensFrame)->Unit(benchmark::kMicrosecond);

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("ScreenCaptureBench: no X display (DISPLAY is not set); nothing measured.");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (!WindowCapture::shared().isAvailable()) {
        std::puts("ScreenCaptureBench: this display has no Composite/Render; nothing measured.");
        return 0;
    }
    Desk windows;
    desk = &windows;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    desk = nullptr;
    return 0;
}
