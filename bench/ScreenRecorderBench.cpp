// Records a 1920 x 1080 area at 30 frames a second with our recorder and with `ffmpeg -f x11grab`
// at the same size, rate and encoder settings, and reports the CPU each spends per frame and the
// frames each drops. The screen is kept busy by a child process (scrolling text and moving
// shapes, repainted 30 times a second), so the encoders have real work. Every movie is kept and
// read back with ffprobe: its frames, their span, its key frames, and whether it decodes cleanly.
//
// Needs an X server of at least 1920 x 1080 with a compositing manager (see bench/README.md);
// without one it says so and measures nothing. Without the ffmpeg program the reference is skipped.
//
//   ScreenRecorderBench [seconds per run (5)] [runs each (3)] [folder for the movies]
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
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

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
            painter.drawText(40, y + line,
                             QString("%1  auto frame = recorder.capture(area, %2); // line %3 of the log")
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
    QString path;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int frames = 0; // packets of the video stream
    int decodedFrames = -1; // frames ffprobe decoded
    bool decodeErrors = false;
    int keyFrames = 0;
    double movieSeconds = 0; // from the first frame to the end of the last
    int emptyTicks = 0; // ticks of the frame rate, from the first frame on, that no frame stands for
    double longestGap = 0; // seconds between two frames
    std::int64_t reportedDropped = -1; // what the recorder itself counted (ours only)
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

// ffprobe's answer (standard output), and whether it complained on standard error.
QString ffprobe(const QStringList& arguments, bool* complained = nullptr)
{
    QProcess probe;
    probe.start("ffprobe", QStringList{"-v", "error"} + arguments);
    probe.waitForFinished(120000);
    if (complained)
        *complained = !probe.readAllStandardError().trimmed().isEmpty() || probe.exitCode() != 0;
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// The video frames a movie holds, the time they span and its key frames, read back with ffprobe,
// then decoded once to see that it plays.
void readMovie(Run& run)
{
    const QStringList packets =
        ffprobe({"-select_streams", "v:0", "-show_entries", "packet=pts_time,flags", "-of", "csv=p=0", run.path})
            .split('\n', Qt::SkipEmptyParts);
    std::vector<double> times;
    for (const QString& line : packets) {
        const QStringList fields = line.split(',');
        bool ok = false;
        const double time = fields.value(0).toDouble(&ok);
        if (!ok)
            continue;
        times.push_back(time);
        if (fields.value(1).startsWith('K'))
            ++run.keyFrames;
    }
    run.frames = int(times.size());
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        run.movieSeconds = times.back() - times.front() + 1.0 / fps;
        // A recorder that falls behind and then grabs several frames in a burst has as many
        // frames as ticks, but the ticks of the stall show nothing new: count ticks, not frames.
        // Each frame stands for the tick nearest its time, on the grid of the first frame.
        std::vector<bool> shown(std::size_t(std::lround(run.movieSeconds * fps)), false);
        for (std::size_t i = 0; i < times.size(); ++i) {
            const auto tick = std::size_t(std::lround((times[i] - times.front()) * fps));
            shown[std::min(shown.size() - 1, tick)] = true;
            if (i > 0)
                run.longestGap = std::max(run.longestGap, times[i] - times[i - 1]);
        }
        run.emptyTicks = int(std::count(shown.begin(), shown.end(), false));
    }
    bool complained = false;
    const QString decoded = ffprobe({"-count_frames", "-select_streams", "v:0", "-show_entries",
                                     "stream=nb_read_frames", "-of", "csv=p=0", run.path},
                                    &complained);
    run.decodedFrames = decoded.trimmed().toInt();
    run.decodeErrors = complained;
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
    run.path = path;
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
    // The report reaches the recorder on the main run loop.
    QCoreApplication::processEvents();
    if (const auto& statistics = ScreenRecorder::shared().lastRecordingStatistics())
        run.reportedDropped = statistics->droppedFrames;
    readMovie(run);
    return run;
}

// The same recording by the ffmpeg program: x11grab (MIT-SHM) into libx264 with our settings.
Run recordFfmpeg(const QString& ffmpeg, const QString& path, int secondsEach, const QString& screenOrigin)
{
    const QByteArray display = qgetenv("DISPLAY");
    const std::vector<std::string> arguments = {ffmpeg.toStdString(),
                                                "-hide_banner",
                                                "-loglevel",
                                                "error",
                                                "-f",
                                                "x11grab",
                                                "-draw_mouse",
                                                "1",
                                                "-framerate",
                                                std::to_string(fps),
                                                "-video_size",
                                                std::to_string(areaWidth) + "x" + std::to_string(areaHeight),
                                                "-i",
                                                display.toStdString() + "+" + screenOrigin.toStdString(),
                                                "-t",
                                                std::to_string(secondsEach),
                                                "-c:v",
                                                "libx264",
                                                "-preset",
                                                "veryfast",
                                                "-crf",
                                                "18",
                                                "-bf",
                                                "0",
                                                "-g",
                                                std::to_string(fps),
                                                "-pix_fmt",
                                                "yuv420p",
                                                "-fps_mode",
                                                "passthrough",
                                                "-movflags",
                                                "frag_keyframe+empty_moov+default_base_moof",
                                                "-frag_duration",
                                                "1000000",
                                                "-y",
                                                path.toStdString()};
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Run run;
    run.path = path;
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
    readMovie(run);
    return run;
}

Run median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.cpuPerFrameMs() < b.cpuPerFrameMs(); });
    return runs[runs.size() / 2];
}

void print(const char* who, const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        std::printf("  %-7s movie %6.2f s of %6.2f s  %5d frames (%d ticks, %d dropped", who, run.movieSeconds,
                    run.wallSeconds, run.frames, run.expected(), run.dropped());
        if (run.reportedDropped >= 0)
            std::printf(", recorder counted %lld", static_cast<long long>(run.reportedDropped));
        std::printf("; %d ticks without a frame, longest gap %.0f ms", run.emptyTicks, run.longestGap * 1000);
        std::printf(")  %d key frames  %s  CPU %6.2f s  %6.2f ms/frame\n", run.keyFrames,
                    run.decodeErrors || run.decodedFrames != run.frames ? "DECODE ERRORS" : "decodes cleanly",
                    run.cpuSeconds, run.cpuPerFrameMs());
    }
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
        std::printf(
            "ScreenRecorderBench: needs a screen of at least %d x %d (this one is %d x %d); nothing measured.\n",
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
    if (QStandardPaths::findExecutable("ffprobe").isEmpty()) {
        std::puts(
            "ScreenRecorderBench: needs ffprobe (Debian package ffmpeg) to read the movies back; nothing measured.");
        return 0;
    }
    // The movies stay for a look afterwards.
    const QDir dir(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::temp().filePath("solvandra-recorder-bench"));
    QDir().mkpath(dir.path());
    for (const QString& old : dir.entryList({"*.mov"}, QDir::Files))
        QFile::remove(dir.filePath(old));
    std::vector<Run> ours, reference;
    for (int i = 0; i < runsEach; ++i) { // alternating, so both see the same load
        ours.push_back(recordOurs(*display, dir.filePath(QString("ours-%1.mov").arg(i)), secondsEach));
        if (!ffmpeg.isEmpty())
            reference.push_back(
                recordFfmpeg(ffmpeg, dir.filePath(QString("ffmpeg-%1.mov").arg(i)), secondsEach, origin));
    }
    busy.kill();
    busy.waitForFinished();

    std::printf(
        "Recording %d x %d at %d fps, libx264 veryfast CRF 18, no B-frames, a key frame a second, %d s per run\n",
        areaWidth, areaHeight, fps, secondsEach);
    std::printf("Movies kept in %s\n", qPrintable(dir.path()));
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
