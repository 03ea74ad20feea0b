// Records a 1920 x 1080 area at 30 frames a second with our recorder and with `ffmpeg -f x11grab`
// at the same size, rate and encoder settings, and reports the CPU each spends per frame and the
// frames each drops. The screen is kept busy by a child process (scrolling text and moving
// shapes, repainted 30 times a second), so the encoders have real work.
//
// Needs an X server of at least 1920 x 1080 with a compositing manager (see bench/README.md);
// without one it says so and measures nothing. Without the ffmpeg program the reference is skipped.
//
//   ScreenRecorderBench [seconds per run (5)] [runs each (3)]
#include "platform/DisplayID.h"
#include "platform/Screens.h"
#include "platform/x11/X11CaptureSession.h"
#include "tools/frame/ScreenRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace solvandra;

namespace {

constexpr int areaWidth = 1920;
constexpr int areaHeight = 1080;
constexpr int fps = 30;

// The busy screen: a page of text scrolling by and shapes crossing it.
class BusyScreen : public QWidget {
public:
    BusyScreen()
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setGeometry(0, 0, areaWidth, areaHeight);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            ++tick_;
            update();
        });
        timer_.start(1000 / fps);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(250, 250, 247));
        painter.setPen(QColor(40, 40, 48));
        QFont font("DejaVu Sans Mono");
        font.setPixelSize(15);
        painter.setFont(font);
        const int line = 19;
        const int offset = (tick_ * 3) % line;
        for (int y = -offset, n = tick_ * 3 / line; y < areaHeight; y += line, ++n) {
            painter.drawText(40, y + line, QString("%1  auto frame = recorder.capture(area, %2); // line %3 of the log")
                                               .arg(n % 1000, 4)
                                               .arg(n * 37 % 997)
                                               .arg(n));
        }
        for (int i = 0; i < 6; ++i) {
            const int x = (tick_ * (7 + i * 3) + i * 300) % (areaWidth + 300) - 300;
            painter.fillRect(x, 120 + i * 150, 260, 110, QColor::fromHsv(i * 60, 170, 230));
        }
    }

private:
    QTimer timer_;
    int tick_ = 0;
};

struct Run {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int frames = 0;
    double movieSeconds = 0; // from the first frame to the end of the last
    // One frame per tick of the movie's own span: the ticks without a frame were dropped.
    int expected() const { return static_cast<int>(std::lround(movieSeconds * fps)); }
    int dropped() const { return std::max(0, expected() - frames); }
    double cpuPerFrameMs() const { return frames ? cpuSeconds * 1000 / frames : 0; }
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double processCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The video frames a movie holds and the time they span.
void readMovie(const QString& path, Run& run)
{
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.toLocal8Bit().constData(), nullptr, nullptr) < 0)
        return;
    if (avformat_find_stream_info(input, nullptr) >= 0) {
        const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        std::int64_t first = INT64_MAX, last = INT64_MIN;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == video) {
                ++run.frames;
                first = std::min(first, packet->pts);
                last = std::max(last, packet->pts);
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        if (video >= 0 && run.frames > 0)
            run.movieSeconds = (last - first) * av_q2d(input->streams[video]->time_base) + 1.0 / fps;
    }
    avformat_close_input(&input);
}

// Runs the event loop without spinning, so the main thread's CPU is what the recording costs.
void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

Run recordOurs(std::uint32_t display, const QString& path, int secondsEach)
{
    ScreenRecorder::Configuration config;
    config.displayID = display;
    config.frame = Rect(0, 0, areaWidth, areaHeight); // the display's bottom-left 1920 x 1080
    config.url = QUrl::fromLocalFile(path);
    config.framesPerSecond = fps;
    config.quality = CaptureSessionPreset::high;
    config.openRecording = false;
    Run run;
    const double cpuBefore = processCpu();
    QElapsedTimer wall;
    wall.start();
    ScreenRecorder::shared().start(config, [](std::optional<ScreenRecorder::Error> error) {
        if (error)
            std::fprintf(stderr, "recording failed: %s\n", qPrintable(ScreenRecorder::alertText(*error)));
    });
    runEventsFor(secondsEach * 1000);
    ScreenRecorder::shared().finish(std::nullopt);
    run.wallSeconds = wall.elapsed() / 1000.0;
    finishPendingX11Recordings(); // the movie flushed and closed: its CPU counts
    run.cpuSeconds = processCpu() - cpuBefore;
    readMovie(path, run);
    return run;
}

// The same recording by the ffmpeg program: x11grab (MIT-SHM) into libx264 with our settings.
Run recordFfmpeg(const QString& ffmpeg, const QString& path, int secondsEach, const QString& screenOrigin)
{
    const QByteArray display = qgetenv("DISPLAY");
    const std::vector<std::string> arguments = {
        ffmpeg.toStdString(), "-hide_banner", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "1",
        "-framerate", std::to_string(fps), "-video_size", std::to_string(areaWidth) + "x" + std::to_string(areaHeight),
        "-i", display.toStdString() + "+" + screenOrigin.toStdString(), "-t", std::to_string(secondsEach),
        "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-bf", "0", "-g", std::to_string(2 * fps),
        "-pix_fmt", "yuv420p", "-fps_mode", "passthrough",
        "-movflags", "frag_keyframe+empty_moov+default_base_moof", "-frag_duration", "1000000",
        "-y", path.toStdString()};
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Run run;
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = wall.elapsed() / 1000.0;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    readMovie(path, run);
    return run;
}

Run median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.cpuPerFrameMs() < b.cpuPerFrameMs(); });
    return runs[runs.size() / 2];
}

void print(const char* who, const std::vector<Run>& runs)
{
    for (const Run& run : runs)
        std::printf("  %-7s movie %5.2f s of %5.2f s  %4d frames (%d ticks, %d dropped)  CPU %5.2f s  %6.2f ms/frame\n",
                    who, run.movieSeconds, run.wallSeconds, run.frames, run.expected(), run.dropped(), run.cpuSeconds,
                    run.cpuPerFrameMs());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--busy-screen") {
        QApplication app(argc, argv);
        BusyScreen screen;
        return app.exec();
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("ScreenRecorderBench: needs an X11 display (DISPLAY); nothing measured.");
        return 0;
    }
    QGuiApplication app(argc, argv);
    const int secondsEach = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int runsEach = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (QGuiApplication::platformName() != "xcb") {
        std::puts("ScreenRecorderBench: needs an X11 display (DISPLAY); nothing measured.");
        return 0;
    }
    const auto screens = Screens::list();
    const auto display = screens.empty() ? std::nullopt : displayID(screens.front());
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    if (!display || geometry.width() < areaWidth || geometry.height() < areaHeight) {
        std::printf("ScreenRecorderBench: needs a screen of at least %d x %d (this one is %d x %d); nothing measured.\n",
                    areaWidth, areaHeight, geometry.width(), geometry.height());
        return 0;
    }
    // The recorded area is the screen's bottom-left 1920 x 1080; ffmpeg takes the same pixels.
    const QString origin = QString("%1,%2").arg(geometry.x()).arg(geometry.y() + geometry.height() - areaHeight);

    QProcess busy;
    busy.start(QCoreApplication::applicationFilePath(), {"--busy-screen"});
    busy.waitForStarted();
    runEventsFor(1500); // mapped and painting

    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    QTemporaryDir dir;
    std::vector<Run> ours, reference;
    for (int i = 0; i < runsEach; ++i) { // alternating, so both see the same load
        ours.push_back(recordOurs(*display, dir.filePath(QString("ours-%1.mov").arg(i)), secondsEach));
        if (!ffmpeg.isEmpty())
            reference.push_back(recordFfmpeg(ffmpeg, dir.filePath(QString("ffmpeg-%1.mov").arg(i)), secondsEach, origin));
    }
    busy.kill();
    busy.waitForFinished();

    std::printf("Recording %d x %d at %d fps, libx264 veryfast CRF 18, no B-frames, %d s per run\n", areaWidth, areaHeight,
                fps, secondsEach);
    print("ours", ours);
    if (reference.empty()) {
        std::puts("  ffmpeg  not installed: reference skipped");
        return 0;
    }
    print("ffmpeg", reference);
    const Run a = median(ours), b = median(reference);
    std::printf("median CPU per frame: ours %.2f ms, ffmpeg %.2f ms, ratio ours/ffmpeg %.2f\n", a.cpuPerFrameMs(),
                b.cpuPerFrameMs(), b.cpuPerFrameMs() > 0 ? a.cpuPerFrameMs() / b.cpuPerFrameMs() : 0.0);
    return 0;
}
