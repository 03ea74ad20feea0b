/*
 * Checks that CommandLine::parse turns an argument list into one of four actions (run, showHelp,
 * showVersion or fail), with an error message only on failure, and that the help text and version
 * string match the build and the README. The first test runs a table of cases through parse one at
 * a time. The second reads the README's environment table from the source tree, so a variable
 * added there and left out of the help fails the test.
 */
#include "app/CommandLine.h"

#include "services/AppInfo.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

using Action = CommandLine::Action;

// A case that should succeed leaves errorContains unset; a failing case gives a piece of the
// message that must appear in error().
struct Case {
    QStringList arguments;
    Action action;
    const char* errorContains = "";
};

TEST(CommandLine, AnswersHelpAndVersionRunsWithQtsSwitchesAndRefusesTheRest)
{
    // The order matters in some rows: "--bogus --help" still shows help, so a help request wins
    // over an unknown option before it. In "-title --help-me", the second word is taken as the
    // title's value and never parsed as a switch.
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
        EXPECT_TRUE(line.error().contains(QString::fromUtf8(each.errorContains)))
            << shown << ": " << line.error().toStdString();
        // A failure message is a single line that points to --help. A successful parse leaves the
        // error empty.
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
    for (const char* word : {"--help", "--version", "--touch-bar", "-display", "-style"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(word))) << word;
    // Every variable of the README's table of the environment.
    QFile readme(QStringLiteral(SOLVANDRA_TEST_SOURCE_DIR "/../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype table = text.indexOf("| variable | effect |");
    ASSERT_GE(table, 0);
    QStringList variables;
    // mid(2) skips the header row and the separator row under it. Reading stops at the first row
    // that does not begin with a backquoted name. A row "| `NAME=value` | ..." yields "NAME=value"
    // and then "NAME".
    for (const QString& row : text.mid(table).split('\n').mid(2)) {
        if (!row.startsWith("| `"))
            break;
        variables << row.section('`', 1, 1).section('=', 0, 0);
    }
    // Without this check, a moved or renamed table would make the loop below pass while checking
    // nothing.
    ASSERT_FALSE(variables.isEmpty()) << "the table was not read";
    EXPECT_TRUE(variables.contains("SOLVANDRA_PLATFORM"));
    for (const QString& variable : variables)
        EXPECT_TRUE(usage.contains(variable + ' ') || usage.contains(variable + '=')) << variable.toStdString();
    for (const QString& line : usage.split('\n'))
        EXPECT_LE(line.size(), 90) << line.toStdString();
    EXPECT_EQ(CommandLine::version(), "Solvandra " + AppInfo::version());
}

} // namespace
