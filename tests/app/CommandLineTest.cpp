#include "app/CommandLine.h"

#include "services/AppInfo.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

using Action = CommandLine::Action;

struct Case {
    QStringList arguments;
    Action action;
    const char* errorContains = "";
};

TEST(CommandLine, AnswersHelpAndVersionRunsWithQtsSwitchesAndRefusesTheRest)
{
    const Case cases[] = {
        {{}, Action::run},
        {{"--touch-bar"}, Action::run},
        // Qt's own switches, with their values, one dash or two, or the value after "=".
        {{"-display", ":3", "--touch-bar"}, Action::run},
        {{"--display", ":3"}, Action::run},
        {{"-style", "Fusion", "-reverse", "-name", "x"}, Action::run},
        {{"-style=Fusion", "-stylesheet=a.qss"}, Action::run},
        {{"-platform", "xcb", "-qwindowgeometry", "100x100+0+0"}, Action::run},
        // A switch's value is not read as a switch of its own.
        {{"-title", "--help-me"}, Action::run},
        {{"-h"}, Action::showHelp},
        {{"--help"}, Action::showHelp},
        {{"--bogus", "--help"}, Action::showHelp},
        {{"--version"}, Action::showVersion},
        {{"-display", ":3", "--version"}, Action::showVersion},
        {{"--bogus"}, Action::fail, "unknown option '--bogus'"},
        {{"-help"}, Action::fail, "unknown option '-help'"},
        {{"--touch-bar=1"}, Action::fail, "unknown option '--touch-bar=1'"},
        {{"-reverse=yes"}, Action::fail, "unknown option '-reverse=yes'"},
        {{"-display"}, Action::fail, "option '-display' needs a value"},
        {{"picture.png"}, Action::fail, "unexpected argument 'picture.png'"},
        {{"--"}, Action::fail, "unexpected argument '--'"},
    };
    for (const Case& each : cases) {
        const CommandLine line = CommandLine::parse(each.arguments);
        const std::string shown = each.arguments.join(' ').toStdString();
        EXPECT_EQ(line.action(), each.action) << shown;
        EXPECT_TRUE(line.error().contains(QString::fromUtf8(each.errorContains))) << shown << ": " << line.error().toStdString();
        if (each.action == Action::fail) {
            EXPECT_FALSE(line.error().contains('\n')) << shown;
            EXPECT_TRUE(line.error().contains("--help")) << shown;
        } else {
            EXPECT_TRUE(line.error().isEmpty()) << shown;
        }
    }
}

TEST(CommandLine, TheHelpNamesEverySwitchAndEnvironmentVariableAndTheVersionTheBuildsOwn)
{
    const QString usage = CommandLine::usage("solvandra");
    EXPECT_TRUE(usage.startsWith("Usage: solvandra [OPTION]...\n"));
    for (const char* word : {"--help", "--version", "--touch-bar", "-display", "-style", "DISPLAY", "WAYLAND_DISPLAY",
                             "XDG_CONFIG_HOME", "SOLVANDRA_SETTINGS", "SOLVANDRA_RESOURCES", "SOLVANDRA_TOUCH_BAR",
                             "SOLVANDRA_PRINT_LAYOUT", "QT_QPA_PLATFORM", "DESKTOP_STARTUP_ID"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(word))) << word;
    for (const QString& line : usage.split('\n'))
        EXPECT_LE(line.size(), 90) << line.toStdString();
    EXPECT_EQ(CommandLine::version(), "Solvandra " + AppInfo::version());
}

} // namespace
