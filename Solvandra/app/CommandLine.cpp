/*
 * Checks the process arguments before start-up and supplies the help and version texts. parse
 * makes two passes. The first looks only for a help or version request anywhere in the list. The
 * second checks each remaining argument against --touch-bar and the table of Qt's general
 * switches, and takes a separate value for a switch that needs one. The first argument that fails
 * ends parsing with a one-line error pointing at --help.
 */
#include "app/CommandLine.h"

#include "platform/Bundle.h"

#include <algorithm>
#include <iterator>

namespace solvandra {

namespace {

// The general switches Qt's application object takes out of the command line itself, with
// whether each is followed by a value. Qt accepts them with one dash or two.
struct QtSwitch {
    // The switch without its leading dashes, compared exactly and with case.
    const char* name;
    // True when the switch needs a value, given either inline after '=' or as the next argument.
    bool takesValue;
};

const QtSwitch qtSwitches[] = {
    {"display", true},       {"name", true},         {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},       {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true},  {"title", true},        {"qwindowicon", true},     {"icon", true},
    {"style", true},         {"stylesheet", true},   {"session", true},         {"qmljsdebugger", true},
    {"reverse", false},      {"widgetcount", false}, {"nograb", false},         {"dograb", false},
    {"sync", false},         {"testability", false},
};

// A linear search of the table; a name that is not listed gives null.
const QtSwitch* qtSwitch(const QString& name)
{
    const auto found = std::find_if(std::begin(qtSwitches), std::end(qtSwitches),
                                    [&](const QtSwitch& each) { return name == QLatin1String(each.name); });
    return found == std::end(qtSwitches) ? nullptr : found;
}

// Appended to every error message, so each failure names the help switch.
QString seeHelp() { return QStringLiteral(" (solvandra --help lists the options)"); }

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    // The whole list is scanned first, so a help or version request wins even after an argument
    // the second pass would reject: "--bogus --version" prints the version.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The first answer asked for wins: "--help --bogus" still prints the help.
        if (argument == "-h" || argument == "--help")
            return CommandLine(Action::showHelp);
        if (argument == "--version")
            return CommandLine(Action::showVersion);
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The application's own switch takes no value and is simply passed over.
        if (argument == "--touch-bar")
            continue;
        // Bare words and a lone '-' or '--' are refused, since no positional arguments are taken:
        // "solvandra foo" fails with unexpected argument 'foo'.
        if (!argument.startsWith('-') || argument == "-" || argument == "--")
            return CommandLine(Action::fail, "unexpected argument '" + argument + "'" + seeHelp());
        // One or two leading dashes are stripped, so "-display" and "--display" reach the same
        // table entry; "---x" leaves "-x", which matches nothing.
        QString name = argument.mid(argument.startsWith("--") ? 2 : 1);
        const bool hasInlineValue = name.contains('=');
        // Only the part before the first '=' is looked up: "--style=fusion" becomes "style" with
        // an inline value.
        name = name.section('=', 0, 0);
        const QtSwitch* known = qtSwitch(name);
        // A switch given an inline value it does not take, such as "-sync=1", is reported as
        // unknown rather than as a value error.
        if (!known || (hasInlineValue && !known->takesValue))
            return CommandLine(Action::fail, "unknown option '" + argument + "'" + seeHelp());
        // For "-display :1", i steps past ":1", so the value is not checked as a bare word. A
        // value-taking switch at the end of the list fails with "needs a value".
        if (known->takesValue && !hasInlineValue) {
            if (i + 1 >= arguments.size())
                return CommandLine(Action::fail, "option '" + argument + "' needs a value" + seeHelp());
            ++i;
        }
    }
    // Reached only when every argument passed; an empty list also runs.
    return CommandLine(Action::run);
}

QString CommandLine::usage(const QString& program)
{
    // %1 appears twice in the text, and arg() fills both with the program name.
    return QStringLiteral("Usage: %1 [OPTION]...\n"
                          "Floating screen-inspection tools: Lens, Ruler, Frame, Guide, Monocle and Crosshair.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help           print this help and exit\n"
                          "      --version        print the version and exit\n"
                          "      --touch-bar      show the stand-in Touch Bar strip along the bottom of the\n"
                          "                       primary screen\n"
                          "  -display DISPLAY     the X server to use, instead of DISPLAY\n"
                          "  -style NAME          the widget style of dialogs and menus\n"
                          "Qt's other general options (-platform, -reverse, -stylesheet, ...) are taken too.\n"
                          "\n"
                          "Environment:\n"
                          "  DISPLAY                   the X server; without one %1 exits at once\n"
                          "  WAYLAND_DISPLAY           only to say that it runs through XWayland (and sees\n"
                          "                            X11 windows only)\n"
                          "  XDG_CONFIG_HOME           where the settings folder is (~/.config when not set)\n"
                          "  SOLVANDRA_SETTINGS=FILE   uses that settings file instead\n"
                          "  SOLVANDRA_RESOURCES=DIR   looks for bundle resources in that folder first\n"
                          "  SOLVANDRA_PLATFORM=NAME   the window-system back end: x11 (the default on an X\n"
                          "                            server) or null, which leaves the desktop alone: no\n"
                          "                            window hints, stacking, focus moves, input shapes,\n"
                          "                            global hot keys or captures, the keyboard layout (US\n"
                          "                            stands in); any other value stops the launch\n"
                          "  SOLVANDRA_TOUCH_BAR=1     shows the stand-in Touch Bar strip, as --touch-bar does\n"
                          "  SOLVANDRA_PRINT_LAYOUT=1  prints where the palette's tool buttons and the Touch Bar\n"
                          "                            strip's controls lie (for end-to-end scripts)\n"
                          "  QT_QPA_PLATFORM           unset or xcb: X11; another Qt platform runs without the\n"
                          "                            X11 check\n"
                          "  DESKTOP_STARTUP_ID        set by launchers: the launch feedback ends when the\n"
                          "                            application has started\n"
                          "\n"
                          "Settings, hot keys and the open tools are kept in\n"
                          "$XDG_CONFIG_HOME/Solvandra/Solvandra.conf.\n")
        .arg(program);
}

QString CommandLine::version()
{
    const Bundle& bundle = Bundle::main();
    // Joins the bundle's name and short version entries with one space.
    return bundle.info("CFBundleName") + " " + bundle.info("CFBundleShortVersionString");
}

} // namespace solvandra
