#include "app/AppDelegate.h"
#include "common/Icons.h"
#include "platform/Bundle.h"
#include "platform/DisplayConnection.h"
#include "platform/QuitSignals.h"
#include "platform/UserDefaults.h"

#include <QApplication>

#include <cstdio>
#include <iostream>

using namespace solvandra;

int main(int argc, char* argv[])
{
    // The tools capture and overlay X11 windows: use X11 (XWayland under Wayland) unless another
    // Qt platform was asked for explicitly.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "xcb") {
        const DisplayCheck check = checkX11Display();
        if (!check.usable) {
            std::cerr << check.message << std::endl;
            return 2;
        }
        if (check.viaXWayland)
            std::cout << check.message << std::endl;
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(Bundle::main().info("CFBundleName"));
    QApplication::setApplicationVersion(Bundle::main().info("CFBundleShortVersionString"));
    // Ties the windows to the installed desktop entry (its name, icon and launch feedback).
    QGuiApplication::setDesktopFileName(Bundle::main().info("CFBundleIdentifier"));
    QApplication::setQuitOnLastWindowClosed(false);
    // What window lists and switchers show for every window of the application.
    QApplication::setWindowIcon(Icons::applicationIcon());

    QuitSignals signals;
    // exit(), not quit(): quit() closes every window before the quit sequence saves what is open.
    QObject::connect(&signals, &QuitSignals::quitRequested, &app, [] { QCoreApplication::exit(0); });

    // The delegate saves everything when the application is about to quit, whatever asked it to.
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { UserDefaults::standard().synchronize(); });

    return app.exec();
}
