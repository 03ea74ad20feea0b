// A recording process for the tests to kill mid-way: records an area of the first screen to the
// given file until it is killed, or, on SIGINT, SIGTERM or SIGHUP, stops and finishes the movie.
// Prints "recording" once the recording has started.
//
//   solvandra_record_until_killed <movie path> <x> <y> <width> <height> <frames per second>
//
// The area is in screen points relative to the first screen's lower-left corner.
#include "platform/DisplayID.h"
#include "platform/QuitSignals.h"
#include "platform/Screens.h"
#include "tools/frame/ScreenRecorder.h"

#include <QGuiApplication>
#include <QUrl>

#include <cstdio>

using namespace solvandra;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s <movie> <x> <y> <width> <height> <fps>\n", argv[0]);
        return 2;
    }
    const auto screens = Screens::list();
    const auto id = screens.empty() ? std::nullopt : displayID(screens.front());
    if (!id) {
        std::puts("no display");
        return 1;
    }
    ScreenRecorder::Configuration config;
    config.displayID = *id;
    config.frame = Rect(std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]));
    config.url = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]));
    config.framesPerSecond = std::atoi(argv[6]);
    config.openRecording = false;
    ScreenRecorder::shared().start(config, [](std::optional<ScreenRecorder::Error> error) {
        std::printf("ended %s\n", error ? ScreenRecorder::name(*error).toUtf8().constData() : "normally");
        std::fflush(stdout);
        QCoreApplication::exit(error ? 1 : 0); // the quit then waits for the movie to be finished
    });
    QuitSignals signals;
    QObject::connect(&signals, &QuitSignals::quitRequested, [] { ScreenRecorder::shared().finish(std::nullopt); });
    std::puts("recording");
    std::fflush(stdout);
    return app.exec();
}
