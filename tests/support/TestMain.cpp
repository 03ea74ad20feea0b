// The test programs' entry: an application object for the run loop, and a private settings
// file and home directory so no test touches the user's own.
#include "base/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    // The OpenCL driver's compiled kernels outlive this process's temporary home.
    if (qEnvironmentVariableIsEmpty("POCL_CACHE_DIR"))
        qputenv("POCL_CACHE_DIR", SOLVANDRA_TEST_POCL_CACHE_DIR);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    solvandra::UserDefaults::standard().usePath(home.path() + "/settings.conf");

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
