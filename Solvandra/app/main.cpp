#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "common/Icons.h"
#include "platform/Backend.h"
#include "platform/Bundle.h"
#include "platform/PlatformLoader.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "platform/StartupNotification.h"
#include "base/UserDefaults.h"
#include "touchbar/TouchBarHost.h"
#include "touchbar/TouchBarStrip.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

using namespace solvandra;

int main(int argc, char* argv[])
{
    // A write to a peer that went away (the X server, a closed standard output) fails with EPIPE
    // where it is made instead of ending the process before it saves the session. Caught rather
    // than ignored: processes started from here get the default back when they start.
    struct sigaction brokenPipe {};
    brokenPipe.sa_handler = [](int) {};
    sigemptyset(&brokenPipe.sa_mask);
    sigaction(SIGPIPE, &brokenPipe, nullptr);

    // Answered before anything starts: no display, window or settings are needed for them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments);
    switch (commandLine.action()) {
    case CommandLine::Action::showHelp:
        std::cout << CommandLine::usage("solvandra").toStdString() << std::flush;
        return 0;
    case CommandLine::Action::showVersion:
        std::cout << CommandLine::version().toStdString() << std::endl;
        return 0;
    case CommandLine::Action::fail:
        std::cerr << "solvandra: " << commandLine.error().toStdString() << std::endl;
        return 2;
    case CommandLine::Action::run:
        break;
    }

    // Qt's -display switch names the X server for the windows; capture, hot keys and the pointer
    // open connections of their own to DISPLAY, so both must name the same server.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            qputenv("DISPLAY", argv[i + 1]);
    }
    const PlatformStart start = preparePlatform();
    if (!start.ok) {
        std::cerr << start.message << std::endl;
        return 2;
    }
    if (!start.message.empty())
        std::cout << start.message << std::endl;

    // The launcher's startup id: the application object takes it out of the environment.
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    QApplication app(argc, argv);
    QApplication::setApplicationName(Bundle::main().info("CFBundleName"));
    QApplication::setApplicationVersion(Bundle::main().info("CFBundleShortVersionString"));
    // The installed desktop entry that stands for the application, wherever Qt passes it on.
    QGuiApplication::setDesktopFileName(Bundle::main().info("CFBundleIdentifier"));
    QApplication::setQuitOnLastWindowClosed(false);
    // What window lists and switchers show for every window of the application. Given before the
    // first window: given after it, the palette under openbox showed another icon than the
    // installed one (e2e.install, 4 of 6 runs).
    QApplication::setWindowIcon(Icons::applicationIcon());

    // One application per user and display: a later launch hands over to the running one.
    SingleInstance instance(SingleInstance::keyForDisplay(qEnvironmentVariable("DISPLAY")));
    if (!instance.claim()) {
        // This launch ends here: its launcher feedback ends with it.
        completeStartupNotification(startupId);
        if (instance.handOver()) {
            std::cout << "Solvandra is already running on this display: it was brought to the front." << std::endl;
            return 0;
        }
        const qint64 running = instance.runningProcess();
        std::cerr << "Solvandra is already running on this display"
                  << (running > 0 ? " (process " + std::to_string(running) + ")" : std::string())
                  << " but did not answer within " << SingleInstance::handOverTimeout / 1000
                  << " seconds: end that process to start a new one." << std::endl;
        return 1;
    }
    // The session bus, which Qt's accessibility bridge asks for as the palette's views show and the
    // status item after: connected meanwhile on a thread of its own (tens of milliseconds; more
    // where no bus runs and one is tried), so the palette does not wait for it.
    std::jthread sessionBus([] { QDBusConnection::sessionBus(); });
    // The same user's Solvandra on another display may have the settings file already.
    UserDefaults::standard().claimFile();

    QuitSignals signals;
    // exit(), not quit(): quit() closes every window before the quit sequence saves what is open.
    QObject::connect(&signals, &QuitSignals::quitRequested, &app, [] { QCoreApplication::exit(0); });

    // The delegate saves everything when the application is about to quit, whatever asked it to.
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    // Linux has no Touch Bar: on request a strip at the bottom of the screen stands in for one.
    std::unique_ptr<TouchBarHost> touchBarHost;
    std::unique_ptr<TouchBarStrip> touchBarStrip;
    if (TouchBarStrip::isRequested(QCoreApplication::arguments(), qEnvironmentVariable("SOLVANDRA_TOUCH_BAR"))) {
        touchBarHost = std::make_unique<TouchBarHost>(delegate);
        touchBarStrip = std::make_unique<TouchBarStrip>(*touchBarHost);
        touchBarStrip->orderFront();
    }
    // Started, with or without a window: the launcher's feedback ends now, not when it times out.
    QTimer::singleShot(0, &app, [startupId] { completeStartupNotification(startupId); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { UserDefaults::standard().synchronize(); });
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    // Losing the X server ends the process at once: the quit sequence's saving runs first.
    backend().onDisplayLost([&delegate] { delegate.applicationWillTerminate(); });

    return app.exec();
}
